/*
 * Draws meshes into a 32-pixel OpenGL window to check which vertices end up on screen, how long a
 * mesh's buffers live, and which batches go into the shadow map. Each test returns at once when
 * RanUnderXvfb is true, and otherwise has to call Open before anything else, because the window,
 * texture cache and pass do not exist until then. Draw clears the window and renders one frame, so
 * the pixels read afterwards belong to that frame alone. The number of cached meshes shows when
 * buffers are made and freed.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/rendering/Mesh.h"
#include "render/MeshPass.h"
#include "render/TextureCache.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Mesh;

constexpr int kSize = 32;

// A rectangle in clip space from x0 to x1, the full height: drawn with identity matrices it
// covers that part of the window.
Mesh Band(float x0, float x1) {
    Mesh mesh;
    mesh.positions = {{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}};
    mesh.normals.assign(4, {0, 0, -1});
    mesh.uvs.assign(4, {});
    // Two triangles that share the diagonal from corner 0 to corner 2.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class MeshPassTest : public ::testing::Test {
protected:
    // Called once the test runs where it can draw.
    ::testing::AssertionResult Open() {
        // The window comes first because it brings the OpenGL context that the cache and the pass
        // work in.
        gl = std::make_unique<outpost::testing::GlWindow>(kSize, kSize);
        if (!gl->ok()) return ::testing::AssertionFailure() << "no OpenGL 3.3 core context: " << SDL_GetError();
        textures = std::make_unique<render::TextureCache>();
        pass = std::make_unique<render::MeshPass>();
        return ::testing::AssertionSuccess();
    }
    void TearDown() override {
        // The pass and the cache go while the context still exists, so that they can free their
        // OpenGL objects. If the test returned early the pointers are null and the resets do
        // nothing.
        pass.reset();
        textures.reset();
        gl.reset();
    }
    // One white instance of each mesh, unlit but for white ambient light.
    void Draw(const std::vector<const Mesh*>& meshes) {
        render::MeshDrawList list;
        for (const Mesh* mesh : meshes) {
            // The batch starts at the current instance count, so it has to be added before its
            // instance; each batch then covers exactly one.
            list.batches.push_back({mesh, nullptr, static_cast<std::uint32_t>(list.instances.size()), 1, false});
            list.instances.push_back({engine::Matrix4x4::identity().m, {1, 1, 1, 1}, {1, 1, 0, 0}});
        }
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        render::SceneLight light;
        // A black sun and white ambient light leave the instance's white unchanged, whatever the
        // mesh's normals are.
        light.color = engine::Color::black();
        light.ambient = engine::Color::white();
        pass->Draw(list, engine::Matrix4x4::identity(), light, *textures);
    }
    // Whether the left and right halves of the window are lit.
    std::pair<bool, bool> Lit() const {
        // Samples x = 8 and x = 24 at half height, the middle of each half and well away from the
        // border at x = 16.
        return {gl->PixelAt(kSize / 4, kSize / 2)[0] > 128, gl->PixelAt(kSize * 3 / 4, kSize / 2)[0] > 128};
    }

    outpost::testing::TestWorld world;
    std::unique_ptr<outpost::testing::GlWindow> gl;
    std::unique_ptr<render::TextureCache> textures;
    std::unique_ptr<render::MeshPass> pass;
};

// The new mesh has the old one's address each time; it must be drawn with its own vertices.
TEST_F(MeshPassTest, AMeshReplacedInItsStorageIsDrawnWithItsOwnShape) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    const Mesh left = Band(-1, 0), right = Band(0, 1);
    struct Case {
        const char* how;
        std::function<void(Mesh& at, const Mesh& next)> replace;
    };
    const Case cases[] = {
        {"destroyed and made again", [](Mesh& at, const Mesh& next) { at.~Mesh(); new (&at) Mesh(next); }},
        {"copied over", [](Mesh& at, const Mesh& next) { at = next; }},
        {"moved over", [](Mesh& at, const Mesh& next) { at = Mesh(next); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Raw storage keeps the address the same while the mesh in it changes. A cache that knew
        // meshes by address alone would draw the left band again after the replacement.
        alignas(Mesh) std::byte storage[sizeof(Mesh)];
        Mesh* mesh = new (storage) Mesh(left);
        Draw({mesh});
        EXPECT_EQ(Lit(), std::make_pair(true, false));
        c.replace(*mesh, right);
        Draw({mesh});
        EXPECT_EQ(Lit(), std::make_pair(false, true));
        EXPECT_EQ(pass->cachedMeshes(), 1u) << "the replaced mesh's buffers are gone";
        // A mesh made by placement new has to be destroyed by hand. This also empties the cache,
        // so the next case starts from zero.
        mesh->~Mesh();
        EXPECT_EQ(pass->cachedMeshes(), 0u);
    }
}

// The sun's box is clip space here: origins beyond a quarter of it past its edge cast nothing.
TEST_F(MeshPassTest, OnlyOpaqueCastersNearTheSunsBoxAreDrawnIntoTheShadowMap) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    const Mesh band = Band(-0.5f, 0.5f);
    auto at = [](float x) { return engine::Matrix4x4::Translate({x, 0, 0}).m; };
    struct Case {
        const char* name;
        // One origin near the box is enough to draw the whole batch: with 5 and -0.5 the call is
        // still made.
        std::vector<float> origins;  // x of each instance of one batch
        bool transparent, castsShadows;
        int calls;
    };
    const Case cases[] = {
        {"inside", {0}, false, true, 1},
        {"just past the edge", {1.2f}, false, true, 1},
        {"far outside", {3}, false, true, 0},
        {"one of two inside", {5, -0.5f}, false, true, 1},
        {"a renderer that casts none", {0}, false, false, 0},
        {"transparent", {0}, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::MeshDrawList list;
        list.batches.push_back({&band, nullptr, 0, static_cast<std::uint32_t>(c.origins.size()), c.transparent, c.castsShadows});
        for (float x : c.origins) list.instances.push_back({at(x), {1, 1, 1, 1}, {1, 1, 0, 0}});
        // The return value counts draw calls, so a batch adds one or nothing, however many
        // instances it has.
        EXPECT_EQ(pass->DrawShadowCasters(list, engine::Matrix4x4::identity()), c.calls);
    }
}

TEST_F(MeshPassTest, BuffersOfADestroyedMeshAreFreedAndOthersKept) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    const Mesh& cube = Mesh::Builtin(engine::PrimitiveType::Cube);
    Draw({&cube});
    const std::size_t before = pass->cachedMeshes();
    ASSERT_EQ(before, 1u);
    {
        // Three copies with equal vertices are still three meshes, each with buffers of its own.
        // With the cube that makes four, and the second Draw must not add more.
        std::vector<Mesh> meshes(3, Band(-1, 1));
        Draw({&meshes[0], &meshes[1], &meshes[2], &cube});
        Draw({&meshes[0], &meshes[1], &meshes[2], &cube});
        EXPECT_EQ(pass->cachedMeshes(), before + 3) << "each mesh uploaded once";
        // No Draw follows before the count is checked, so the buffers must go as the mesh is
        // destroyed. The two meshes left go at the closing brace.
        meshes.pop_back();
        EXPECT_EQ(pass->cachedMeshes(), before + 2);
    }
    EXPECT_EQ(pass->cachedMeshes(), before) << "back to what it was once the meshes are gone";
    Draw({&cube});
    EXPECT_GT(gl->PixelAt(kSize / 2, kSize / 2)[0], 128) << "the cube that lives on is still drawn from its buffers";
}

}  // namespace
