/*
 * Feeds one object's box or triangle mesh into the geometry for a navigation-mesh build. AppendTo
 * validates the shape, moves its corners to world space and adds each triangle with its area, or
 * with 0 where it is too steep. A source with area 0 also adds an obstacle: the convex outline of
 * its corners and their height range. The registrations at the top expose the fields to documents.
 */
#include "engine/navigation/NavMeshSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {
namespace {
const auto shapes = RegisterEnum<NavMeshSource::Shape>("engine::NavMeshSource::Shape")
                        .Value("Box", NavMeshSource::Shape::Box)
                        .Value("Mesh", NavMeshSource::Shape::Mesh);
const auto registration = RegisterComponent<NavMeshSource>("engine::NavMeshSource")
                              .Field("shape", &NavMeshSource::shape)
                              .Field("center", &NavMeshSource::center)
                              .Field("size", &NavMeshSource::size)
                              .Field("vertices", &NavMeshSource::vertices)
                              .Field("triangles", &NavMeshSource::triangles).AtLeast(0)
                              .Field("area", &NavMeshSource::area).Range(0, NavMesh::kMaxArea);
}  // namespace

namespace {

// Corner order makes (b − a) × (c − a) point out of the box on every face.
constexpr std::array<int, 36> kBoxTriangles = {
    2, 6, 7, 2, 7, 3,  // top (+y)
    0, 1, 5, 0, 5, 4,  // bottom (−y)
    1, 3, 7, 1, 7, 5,  // +x
    0, 4, 6, 0, 6, 2,  // −x
    4, 5, 7, 4, 7, 6,  // +z
    0, 2, 3, 0, 3, 1,  // −z
};

// The index encodes the corner, and kBoxTriangles relies on this numbering: 5 is binary 101, so
// +x, -y, +z.
std::vector<Vector3> BoxCorners(Vector3 center, Vector3 size) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bit 0: x, bit 1: y, bit 2: z.
        Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        corners.push_back(center + Vector3::Scale(size, sign));
    }
    return corners;
}

// Twice the signed area of triangle o, a, b in x and z; positive when the turn runs from +x toward
// +z. For (0,0), (1,0), (0,1) it is 1.
float Cross2(Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Convex hull on the ground plane (monotone chain).
std::vector<Vector3> Outline(std::vector<Vector3> points) {
    // Sorting by x, then z, lets one pass forward and one back trace the two sides of the hull.
    // The list must not be empty; AppendTo passes at least 3 points.
    std::sort(points.begin(), points.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    // A point that makes no strict left turn is popped, which also removes duplicates and points
    // along an edge. An upright box's 8 corners thus leave 4.
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The return pass starts at the second-to-last point, and `lower` keeps it from popping the
    // finished first side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The return pass ends on the starting point again, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

// Every check that can fail comes before the first triangle is added, so a false return leaves
// `geometry` unchanged.
bool NavMeshSource::AppendTo(NavMeshGeometry& geometry, float maxSlopeDegrees, std::string& error) const {
    if (area < 0 || area > NavMesh::kMaxArea) {
        error = "area " + std::to_string(area) + " is outside 0 to " + std::to_string(NavMesh::kMaxArea);
        return false;
    }
    std::vector<Vector3> local;
    std::vector<int> indices;
    if (shape == Shape::Box) {
        local = BoxCorners(center, size);
        indices.assign(kBoxTriangles.begin(), kBoxTriangles.end());
    } else {
        local = vertices;
        indices = triangles;
        if (indices.size() % 3 != 0) {
            error = "its triangle list has " + std::to_string(indices.size()) + " indices, not a multiple of 3";
            return false;
        }
        for (int index : indices) {
            if (index < 0 || static_cast<std::size_t>(index) >= local.size()) {
                error = "triangle index " + std::to_string(index) + " is outside its " +
                        std::to_string(local.size()) + " vertices";
                return false;
            }
        }
    }

    const Transform& t = gameObject().transform();
    std::vector<Vector3> world;
    world.reserve(local.size());
    for (Vector3 v : local) world.push_back(t.TransformPoint(v));

    // Comparing cosines avoids an angle per triangle. At 45 degrees the limit is about 0.707: flat
    // ground (1) passes and a 60 degree ramp (0.5) does not.
    const float minUp = std::cos(maxSlopeDegrees * std::numbers::pi_v<float> / 180.0f);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector3 a = world[static_cast<std::size_t>(indices[i])];
        Vector3 b = world[static_cast<std::size_t>(indices[i + 1])];
        Vector3 c = world[static_cast<std::size_t>(indices[i + 2])];
        // Corner order decides which side is up, so a face wound to point downward is not ground.
        Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
        bool ground = area > 0 && normal.y > minUp;
        // Steep faces are kept with area 0, so they still block instead of leaving a hole.
        geometry.AddTriangle(a, b, c, static_cast<unsigned char>(ground ? area : 0));
    }

    // The blocked volume is an upright prism around the whole shape, so a tilted box or a concave
    // mesh blocks more than its own volume.
    if (area == 0 && world.size() >= 3) {
        NavMeshGeometry::Obstacle obstacle;
        obstacle.outline = Outline(world);
        auto [low, high] = std::minmax_element(world.begin(), world.end(), [](Vector3 p, Vector3 q) { return p.y < q.y; });
        obstacle.minY = low->y;
        obstacle.maxY = high->y;
        // Points that all lie on one line when seen from above leave fewer than 3 corners and
        // enclose nothing to block.
        if (obstacle.outline.size() >= 3) geometry.obstacles.push_back(std::move(obstacle));
    }
    return true;
}

}  // namespace engine
