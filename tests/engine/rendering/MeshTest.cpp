/*
 * Checks the geometry that renderers draw: the built-in shapes, meshes parsed from OBJ text, and
 * what a renderer does when its mesh file cannot be read. Shapes are measured by their bounding
 * box and tested for consistent vertex and index arrays. The OBJ tests feed small texts to the
 * parser and look at either the resulting corners or the error string. The last test goes through
 * a renderer in a test world, since there the failure shows up as an empty mesh and a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vector3;

struct Extent {
    Vector3 min, max;
};

// Starts from the first vertex, not from zero, so that the origin is not counted in when the mesh
// does not reach it. The mesh must have at least one position, which the caller asserts first.
Extent Bounds(const Mesh& mesh) {
    Extent e{mesh.positions.front(), mesh.positions.front()};
    for (const Vector3& p : mesh.positions) {
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z)};
    }
    return e;
}

TEST(Mesh, BuiltinShapesHaveTheUsualSizes) {
    struct Case {
        PrimitiveType type;
        // Measured from the centre: the capsule's {0.5, 1, 0.5} means 1 unit wide and 2 high. The
        // plane is flat in y and the quad flat in z.
        Vector3 halfExtent;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}},   {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {0.5f, 1, 0.5f}},   {PrimitiveType::Cylinder, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {5, 0, 5}},           {PrimitiveType::Quad, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Mesh& mesh = Mesh::Builtin(c.type);
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
        // An index equal to or above the vertex count would read past the end of the positions
        // when drawn.
        EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                [&](std::uint32_t i) { return i < mesh.positions.size(); }));
        const Extent e = Bounds(mesh);
        EXPECT_NEAR(e.max.x, c.halfExtent.x, 1e-4);
        EXPECT_NEAR(e.max.y, c.halfExtent.y, 1e-4);
        EXPECT_NEAR(e.max.z, c.halfExtent.z, 1e-4);
        // With the check on the top, this shows the shape is centred in height: a capsule runs
        // from -1 to 1.
        EXPECT_NEAR(e.min.y, -c.halfExtent.y, 1e-4);
    }
}

// Vertices are stored per face corner: 4 for the square and 3 for the triangle give 7, though the
// text lists four points. The square fans into 2 triangles, so there are 6 + 3 = 9 indices. Corner
// 4 is the triangle's first; its -4 with four vertices read means the first vertex.
TEST(Mesh, ObjPolygonsBecomeTrianglesWithTheirCorners) {
    const std::string text =
        "# a square and a triangle\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 -1\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
        "f -4 -3 -2\n";
    std::string error;
    auto mesh = Mesh::ParseObj(text, &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->indices.size(), 9u) << "a quad fans into two triangles, plus one";
    EXPECT_EQ(mesh->positions.size(), 7u);
    // x is mirrored into the scene's left-handed axes.
    EXPECT_EQ(mesh->positions[1], (Vector3{-1, 0, 0}));
    EXPECT_EQ(mesh->uvs[2], (engine::Vector2{1, 1}));
    EXPECT_EQ(mesh->normals[0], (Vector3{0, 0, -1}));
    // Negative indices count back from the last vertex read.
    EXPECT_EQ(mesh->positions[4], (Vector3{0, 0, 0}));
    // A face without normals gets its flat normal, not a zero one.
    EXPECT_NEAR(std::abs(mesh->normals[4].z), 1, 1e-5);
}

// The four texts name vertex 3 of two, texture coordinate 4 where none was read, vertex 0 although
// OBJ counts from 1, and -4 where three vertices allow -3 at the lowest.
TEST(Mesh, ObjFaceNamingAMissingVertexIsRefusedWithItsLine) {
    const char* cases[] = {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/4 2 3\n",
                           "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Mesh::ParseObj(text, &error));
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

TEST(Mesh, AMeshFileThatCannotBeReadDrawsNothingAndSaysWhich) {
    outpost::testing::TestWorld world;
    auto& renderer = engine::GameObject::Create("Statue").AddComponent<engine::MeshRenderer>();
    renderer.meshFile = "meshes/missing.obj";
    EXPECT_TRUE(renderer.mesh().empty());
    EXPECT_EQ(&renderer.mesh(), &renderer.mesh()) << "read once, then shared by name";
    bool logged = false;
    for (const auto& line : world.log()) logged = logged || line.find("meshes/missing.obj") != std::string::npos;
    EXPECT_TRUE(logged);
    // With no file named, the renderer falls back to a built-in shape, which is the cube here
    // because the test sets no other.
    renderer.meshFile.clear();
    EXPECT_EQ(&renderer.mesh(), &Mesh::Builtin(PrimitiveType::Cube));
}

}  // namespace
