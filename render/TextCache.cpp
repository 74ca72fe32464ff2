/*
 * Renders UI texts into engine textures and keeps them for as long as they are asked for each
 * frame. Get looks up the entry of a text and calls Render only when something that affects the
 * layout differs; Render takes an opened font from Font and stores the pixels in the entry's
 * texture. EndFrame then drops the entries that were not asked for, so it belongs after the
 * frame's drawing, once the returned pointers are no longer needed.
 */
#include "render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/TextFile.h"
#include "engine/ui/Text.h"

namespace render {
namespace {

// Debian's DejaVu package; the game may ship its own fonts under assets/fonts.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FontPath(const std::string& font) {
    if (font.empty()) return kDefaultFont;
    return (std::filesystem::path(engine::Application::dataPath()) / font).string();
}

}  // namespace

// The library counts initialisations: every cache takes one of its own and gives back only that.
TextCache::TextCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) engine::Debug::LogError(std::string("Text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // Fonts have to be closed while the library is still initialised, so this comes before
    // TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& file, int pixelSize) {
    // An opened font has a fixed size here, so one file used at two sizes is opened twice.
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Opening a FIFO would wait for a writer forever.
    TTF_Font* font = engine::TextFile::IsRegular(FontPath(file)) ? TTF_OpenFont(FontPath(file).c_str(), pixelSize) : nullptr;
    if (!font) engine::Debug::LogError("Font " + FontPath(file) + ": " + TTF_GetError());
    fonts_.emplace(std::move(key), font);  // a failure is remembered too, and logged once
    return font;
}

const engine::Texture* TextCache::Get(const engine::Text& text, int pixelSize, int wrapWidth) {
    if (!ready_ || text.text.empty() || pixelSize <= 0) return nullptr;
    // The address only finds the entry. If another text later takes the same address, the
    // comparisons below notice different contents and render again.
    Entry& entry = entries_[&text];
    entry.used = true;
    // Only the horizontal part of the alignment affects the picture: values 1 and 7 both give
    // column 1, centred, and share a layout.
    const int column = static_cast<int>(text.alignment) % 3;
    // A failed render leaves an empty texture rather than a null one, so it is not tried again
    // until one of these values changes. Colour is not compared, since the glyphs are white and
    // tinted when drawn.
    if (!entry.texture || entry.text != text.text || entry.font != text.font || entry.pixelSize != pixelSize ||
        entry.wrapWidth != wrapWidth || entry.column != column) {
        entry.column = column;
        entry.text = text.text;
        entry.font = text.font;
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        Render(text, entry);
    }
    // An empty texture is hidden from callers: TextureCache would take a named texture without
    // pixels for a file to load.
    return entry.texture && entry.texture->width() > 0 ? entry.texture.get() : nullptr;
}

void TextCache::Render(const engine::Text& text, Entry& entry) {
    ++layouts_;
    if (!entry.texture) entry.texture = std::make_unique<engine::Texture>("text");
    TTF_Font* font = Font(text.font, entry.pixelSize);
    if (!font) {
        entry.texture->SetPixels(0, 0, {});
        return;
    }
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    // The font object is shared between texts, so the alignment left by the previous one must be
    // replaced before each render.
    TTF_SetFontWrappedAlign(font, kAlign[entry.column]);
    const SDL_Color white{255, 255, 255, 255};
    // Width 0 breaks lines only at newlines. A negative width is raised to 0, because the cast to
    // unsigned would make it huge.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white,
                                                           static_cast<Uint32>(std::max(entry.wrapWidth, 0)));
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!rgba) {
        entry.texture->SetPixels(0, 0, {});
        return;
    }
    // Textures are stored bottom row first.
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Row 0 of a 3-row surface goes to row 2. Rows are copied one by one because the surface's
        // pitch may be larger than w * 4.
        std::memcpy(&pixels[static_cast<std::size_t>((h - 1 - y) * w * 4)],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(w * 4));
    }
    SDL_FreeSurface(rgba);
    entry.texture->SetPixels(w, h, std::move(pixels));
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A used entry only has its mark cleared, so it survives this call and goes at the next
        // one unless Get marks it again.
        if (it->second.used) {
            (it++)->second.used = false;
            continue;
        }
        it = entries_.erase(it);
    }
}

}  // namespace render
