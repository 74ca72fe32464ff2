#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

class NavMeshData;

/// Builds the navigation mesh from the NavMeshSource objects of its scene (or of its own
/// hierarchy) when it wakes, and makes it the mesh agents walk on while it is enabled. A mesh that
/// cannot be built is logged with the reason, and the scene runs without navigation.
class NavMeshSurface : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    /// Build settings, in world units.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float agentClimb = 0.4f;
    /// Steepest walkable ground, in degrees.
    float agentSlope = 45.0f;
    /// Horizontal size of a voxel; heights use half of it.
    float cellSize = 0.2f;
    /// Only sources in this object's hierarchy, instead of the whole scene.
    bool collectChildrenOnly = false;

    /// Builds again from the sources as they are now; false (and a logged reason) on failure,
    /// which leaves no mesh.
    bool BuildNavMesh();
    bool hasNavMesh() const { return data_ != nullptr; }
    /// Why the last build failed; empty after a success.
    const std::string& buildError() const { return buildError_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<NavMeshData> data_;
    std::string buildError_;
};

}  // namespace engine
