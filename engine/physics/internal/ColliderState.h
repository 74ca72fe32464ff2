#pragma once

// Internal to engine/physics: what a collider keeps in the Bullet world.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Vector3.h"

namespace engine {

class Rigidbody;

struct ColliderState {
    enum class Role {
        Static,     // no rigidbody: placed by game code only
        Part,       // a shape of its rigidbody's body; no object of its own
        Rider,      // moves with its object's rigidbody: a trigger or mesh, which cannot be a part
        Character,  // a character controller's capsule
    };

    Role role = Role::Static;
    // Declared so that the object goes first, then the shape, then what a mesh shape reads.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // null for a part
    Rigidbody* body = nullptr;                  // Part and Rider
    Vector3 scale;                              // the object scale the shape was made for
    Vector3 offset;                             // scaled centre, in the object's frame
    std::uint64_t syncedStamp = 0;              // the transform stamp last brought into the world
    std::size_t slot = 0;                       // index among the world's members (not parts)
};

}  // namespace engine
