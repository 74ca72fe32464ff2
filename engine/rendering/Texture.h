#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/rendering/RenderDataId.h"

namespace engine {

/// An image as data. Named textures are PNG files under the assets folder, shared through
/// `Assets::Get<Texture>("textures/x.png")` and decoded by the renderer the first time it draws
/// them, or descriptions (`textures/x.json`, see `TexturePainter`) painted when they are made;
/// code may instead fill `pixels` itself (RGBA, 8 bits a channel, bottom row first).
class Texture {
public:
    /// A description that cannot be read is logged and leaves one white pixel.
    explicit Texture(std::string name = {});

    const std::string& name() const { return name_; }
    /// Why a description was not painted as written, or empty; the asset check reports it.
    const std::string& problem() const { return problem_; }
    /// Unique in the process and never reused; what a renderer keys its copy by.
    std::uint64_t id() const { return id_.value(); }
    /// Raised with a texture's id when it is destroyed or assigned over (on the main thread,
    /// which is where textures must end).
    static EventChannel<std::uint64_t>& destroyed() { return RenderDataId<Texture>::ended(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Grows on every change of the pixels, so a renderer knows when to upload again.
    std::uint64_t version() const { return version_; }

    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// The size of a file texture once the renderer has decoded it.
    void SetDecodedSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    RenderDataId<Texture> id_;
    std::string name_;
    std::string problem_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
