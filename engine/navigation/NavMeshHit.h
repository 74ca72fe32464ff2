#pragma once

#include "engine/Vector3.h"

namespace engine {

/// The answer of a navigation-mesh query.
struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    /// The area mask bit of the polygon found (1 << (area − 1)); 0 when nothing was found.
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
