#pragma once

#include "engine/Vector2.h"

namespace engine {

/// A corner of a UI triangle: where it is on the canvas and which texture point it shows.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
};

}  // namespace engine
