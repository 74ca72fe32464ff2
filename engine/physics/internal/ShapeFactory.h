#pragma once

// Internal to engine/physics.
#include "engine/Vector3.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine {

class Collider;

/// Makes the Bullet shape of `collider` at the object scale `scale` into `state` (shape, and the
/// triangles a mesh shape reads). False when there is nothing to make (a mesh without triangles).
bool MakeShape(const Collider& collider, Vector3 scale, ColliderState& state);

/// The volume a box, sphere or capsule shape encloses; zero for other shapes.
btScalar Volume(const btCollisionShape& shape);

}  // namespace engine
