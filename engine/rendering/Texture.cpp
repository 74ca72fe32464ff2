/*
 * Replaces a texture's pixels and size together, raising the version so that a renderer can
 * notice.
 */
#include "engine/rendering/Texture.h"

#include <cassert>

namespace engine {

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes a pixel, so 2 by 3 pixels need 24 bytes.
    assert(width >= 0 && height >= 0 && rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine
