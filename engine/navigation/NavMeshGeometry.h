#pragma once

#include <string>
#include <vector>

#include "engine/Vector3.h"

namespace engine {

/// World-space triangles gathered for one navigation-mesh build, with the area each one marks.
/// Obstacles also carry their outline, which blocks every cell inside it at their heights.
struct NavMeshGeometry {
    struct Obstacle {
        std::vector<Vector3> outline;  ///< convex, on the ground plane (y unused)
        float minY = 0, maxY = 0;
    };

    std::vector<float> vertices;  ///< x, y, z per vertex
    std::vector<int> triangles;   ///< three vertex indices per triangle
    std::vector<unsigned char> areas;  ///< per triangle; 0 blocks
    std::vector<Obstacle> obstacles;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, unsigned char area) {
        int base = vertexCount();
        for (Vector3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        triangles.insert(triangles.end(), {base, base + 1, base + 2});
        areas.push_back(area);
    }
};

/// Build settings in world units; see NavMeshSurface for their meaning.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.2f;
};

}  // namespace engine
