#pragma once

#include "engine/Vector2.h"
#include "engine/rendering/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Shows a texture (a part of it with `uvRect`) over its rectangle.
class RawImage : public Graphic {
public:
    Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
