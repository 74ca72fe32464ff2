#pragma once

// Internal to engine/physics: what a rigidbody keeps in the Bullet world.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Vector3.h"

namespace engine {

class Collider;

struct BodyState {
    // The parts' shapes belong to their colliders; the compound only refers to them.
    std::vector<Collider*> parts;               // the solid colliders that together are the body
    std::unique_ptr<btCompoundShape> compound;  // for two parts or more; one part is its own shape
    std::unique_ptr<btRigidBody> object;        // null while the body is being remade
    btTransform principal = btTransform::getIdentity();  // centre of mass and principal axes, object frame
    btVector3 inertia{0, 0, 0};                 // about those axes, for the body's mass
    Vector3 scale;                              // the object scale the parts were made for
    std::uint64_t syncedStamp = 0;              // the transform stamp last brought into the world
    std::size_t slot = 0;                       // index among the world's bodies
    // The body's pose after the last two steps, which drawing interpolates between.
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();
};

}  // namespace engine
