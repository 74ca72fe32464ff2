#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>

namespace engine {
class Texture;
}

namespace render {

/// GL textures for engine textures: file textures are decoded (PNG) from the assets folder the
/// first time they are drawn, textures with pixels are uploaded again when their pixels change.
/// A texture that cannot be read draws as white, and is tried once only.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL name to bind for `texture` (null: plain white).
    GLuint Get(const engine::Texture* texture);
    /// Lets go of the GL texture of an engine texture that is about to be destroyed.
    void Forget(const engine::Texture* texture);

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    GLuint Upload(int width, int height, const void* rgba, GLuint id);
    GLuint LoadFile(engine::Texture& texture);

    GLuint white_ = 0;
    std::map<const engine::Texture*, Entry> entries_;
};

}  // namespace render
