#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A fixed triangle mesh for ground and walls. It is never a rigidbody's own shape: on an object
/// with one it rides along with the body the way a trigger does.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// A mesh with a count of indices that is not a multiple of three or an index outside the
    /// vertices is refused (logged, the collider keeps its previous mesh); returns whether taken.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    /// Why a mesh cannot be used, or empty when it can.
    static std::string Check(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

private:
    static const bool registered_;  // the document block beside the class names these fields

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine
