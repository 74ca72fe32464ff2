#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/Subscription.h"

namespace engine {
class Texture;
}

namespace render {

/// GL textures for engine textures: file textures are decoded (PNG) from the assets folder the
/// first time they are drawn, textures with pixels are uploaded again when their pixels change.
/// A texture that cannot be read draws as white, and is tried once only. Entries are keyed by the
/// texture's id and freed when the texture is destroyed, so the GL context must be current
/// wherever textures end while the cache lives.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL name to bind for `texture` (null: plain white).
    GLuint Get(const engine::Texture* texture);
    /// How many textures have a GL copy (or a remembered failure).
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    GLuint Upload(int width, int height, const void* rgba, GLuint id);
    GLuint LoadFile(engine::Texture& texture);
    void Forget(std::uint64_t textureId);

    GLuint white_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
    engine::Subscription destroyed_;
};

}  // namespace render
