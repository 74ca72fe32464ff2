#include "engine/physics/MeshCollider.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"

namespace engine {

// A static member, so the block may name the private fields. A mesh read from a document is
// checked when it enters the world, as `SetMesh` checks one from code.
const bool MeshCollider::registered_ = [] {
    RegisterComponent<MeshCollider>("engine::MeshCollider")
        .Field("isTrigger", &MeshCollider::isTrigger_)
        .Field("center", &MeshCollider::center_)
        .Field("vertices", &MeshCollider::vertices_)
        .Field("triangles", &MeshCollider::triangles_);
    return true;
}();

std::string MeshCollider::Check(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0) {
        return std::to_string(triangles.size()) + " triangle indices, not a multiple of three";
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        int index = triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            return "triangle index " + std::to_string(i) + " is " + std::to_string(index) + ", outside the " +
                   std::to_string(vertices.size()) + " vertices";
        }
    }
    return {};
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    if (std::string why = Check(vertices, triangles); !why.empty()) {
        Debug::LogError("MeshCollider on '" + gameObject().name() + "' refused its mesh: " + why, &gameObject());
        return false;
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
    return true;
}

}  // namespace engine
