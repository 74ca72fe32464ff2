/*
 * Gives each engine texture a GL name to bind, creating it the first time Get sees the texture.
 * Textures with pixels go through Upload again when their version changes; those without are read
 * from disk once by LoadFile. One white texel stands in for null, unnamed and unreadable textures,
 * and since many entries may share its name, code that deletes or overwrites an entry's name must
 * check for it first. Forget removes an entry when its engine texture is destroyed.
 */
#include "render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/TextFile.h"
#include "engine/rendering/Texture.h"

namespace render {

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white, 0);
    destroyed_ = engine::Texture::destroyed().Subscribe([this](std::uint64_t id) { Forget(id); });
}

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries_) {
        // Entries that share the white texel are skipped; it is deleted once, after the loop.
        if (entry.id != white_) glDeleteTextures(1, &entry.id);
    }
    glDeleteTextures(1, &white_);
}

// An `id` of 0 makes a new GL name; any other is filled again in place, at whatever size is given,
// and returned unchanged.
GLuint TextureCache::Upload(int width, int height, const void* rgba, GLuint id) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Each failure returns the white texel, which Get stores in the entry, so the file is neither read
// nor logged again on later frames.
GLuint TextureCache::LoadFile(engine::Texture& texture) {
    const auto path = std::filesystem::path(engine::Application::dataPath()) / texture.name();
    // Opening a FIFO would wait for a writer forever.
    if (!engine::TextFile::IsRegular(path)) {
        engine::Debug::LogError("Texture " + texture.name() + ": " + path.string() + " is not a regular file");
        return white_;
    }
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        engine::Debug::LogError("Texture " + texture.name() + ": " + IMG_GetError());
        return white_;
    }
    // GL's first row is the bottom one.
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The source steps by pitch, which may include padding, while the target is tightly
        // packed; for h = 3, source row 0 lands in row 2.
        std::memcpy(&flipped[static_cast<std::size_t>((h - 1 - y) * w * 4)],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(w * 4));
    }
    SDL_FreeSurface(rgba);
    // The decoded pixels are not stored in the engine texture, only their size, so Get keeps
    // treating it as a file texture.
    texture.SetDecodedSize(w, h);
    return Upload(w, h, flipped.data(), 0);
}

GLuint TextureCache::Get(const engine::Texture* texture) {
    if (!texture) return white_;
    auto [it, added] = entries_.try_emplace(texture->id());
    Entry& entry = it->second;
    // Without pixels the name is settled when the entry is added, and the version is not looked
    // at.
    if (texture->pixels().empty()) {
        if (added) entry.id = texture->name().empty() ? white_ : LoadFile(const_cast<engine::Texture&>(*texture));
        return entry.id;
    }
    if (added || entry.version != texture->version()) {
        // The white name must never be refilled, or everything drawn with it would change. A
        // texture first seen without pixels or a name holds it, so when pixels arrive, 0 is passed
        // and it gets a name of its own.
        entry.id = Upload(texture->width(), texture->height(), texture->pixels().data(),
                          entry.id == white_ ? 0 : entry.id);
        entry.version = texture->version();
    }
    return entry.id;
}

void TextureCache::Forget(std::uint64_t textureId) {
    auto it = entries_.find(textureId);
    // A texture that was never drawn has no entry.
    if (it == entries_.end()) return;
    if (it->second.id != white_) glDeleteTextures(1, &it->second.id);
    entries_.erase(it);
}

}  // namespace render
