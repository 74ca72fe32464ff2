#pragma once

#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;

/// Where a ray met a collider. The collider is held weakly, so a hit may be kept across frames.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Handle<Collider> collider;

    /// Null once the collider is gone.
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

}  // namespace engine
