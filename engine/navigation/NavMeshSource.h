#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

struct NavMeshGeometry;

/// Marks an object's shape as input to the navigation mesh: walkable ground (area 1 to 16) or a
/// static obstacle (area 0) that blocks every cell of its outline. Read once, when a
/// NavMeshSurface builds.
class NavMeshSource : public Component {
public:
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    /// Box, in the object's local space.
    Vector3 center;
    Vector3 size = Vector3::one();
    /// Mesh, in the object's local space. A triangle (a, b, c) is ground when (b − a) × (c − a)
    /// points up within the surface's slope.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    /// 0: not walkable (an obstacle); 1: walkable; 2 to 16: further walkable areas.
    int area = 1;

    /// Appends this source's world-space triangles (and outline, for an obstacle). False, with
    /// the reason in `error`, when the data cannot be used.
    bool AppendTo(NavMeshGeometry& geometry, float maxSlopeDegrees, std::string& error) const;
};

}  // namespace engine
