#pragma once

#include <string>

#include "engine/Vector2.h"
#include "engine/rendering/Texture.h"

namespace engine {

/// A part of a texture drawn by UI images. A sprite made by name covers the whole texture of
/// that name (`Assets::Get<Sprite>("textures/x.png")`).
class Sprite {
public:
    explicit Sprite(std::string name = {});
    Sprite(Texture& source, Rect part) : texture(&source), uvRect(part) {}

    const std::string& name() const { return name_; }

    Texture* texture = nullptr;
    /// The part of the texture, in 0..1 texture coordinates.
    Rect uvRect{0, 0, 1, 1};

private:
    std::string name_;
};

}  // namespace engine
