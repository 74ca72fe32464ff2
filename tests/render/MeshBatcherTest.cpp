/*
 * Builds small scenes of mesh renderers and particle systems and checks the draw list that the
 * batcher makes of them. The fixture sets up a camera at z = -10 and three materials; a test adds
 * objects, changes them, and then calls Prepare, which hands the engine's current render lists to
 * the batcher. The list holds batches that each name a range of one shared instance array, so the
 * tests walk from a batch to its instances. An instance's model matrix is stored by columns, with
 * the position in elements 12, 13 and 14, which the tests use to tell which object an instance
 * came from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderLists.h"
#include "render/MeshBatcher.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Vector3;

class MeshBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& eye = engine::GameObject::Create("Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        stone.SetColor({0.5f, 0.5f, 0.5f, 1});
        grass.SetColor(engine::Color::green());
        // A scale and offset whose four numbers are not all alike show up in the instance data if
        // they are swapped or left at their defaults.
        grass.SetTextureScale(Material::kMainTexture, {2, 4});
        grass.SetTextureOffset(Material::kMainTexture, {0.5f, 0});
        glass.SetColor({1, 1, 1, 0.3f});
        glass.transparent = true;
    }
    // Returns the renderer so that a test can still change its flags, parent or components before
    // Prepare reads them.
    MeshRenderer& Add(PrimitiveType type, Material& material, Vector3 position) {
        auto& object = engine::GameObject::Create("Thing");
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.primitive = type;
        // The renderer is given the address of a fixture material, so objects made with the same
        // material share one pointer and can fall into one batch.
        renderer.SetSharedMaterial(&material);
        return renderer;
    }
    // The lists are fetched anew on each call, so a test may change the scene and call this again
    // to see the result.
    const render::MeshDrawList& Prepare() {
        const auto& lists = engine::RenderLists::Of(world.engine());
        return batcher.Prepare(lists.meshRenderers, *camera, lists.particleSystems);
    }

    outpost::testing::TestWorld world;
    engine::Camera* camera = nullptr;
    Material stone{"Stone"}, grass{"Grass"}, glass{"Glass"};
    render::MeshBatcher batcher;
};

TEST_F(MeshBatcherTest, OpaqueRenderersShareOneBatchPerMeshAndMaterial) {
    // The three kinds are added in turn, so no two neighbours in creation order match. Three
    // batches can come out only if the batcher groups renderers by mesh and material instead of
    // merging runs.
    for (int i = 0; i < 3; ++i) {
        Add(PrimitiveType::Cube, stone, {static_cast<float>(i), 0, 0});
        Add(PrimitiveType::Cube, grass, {static_cast<float>(i), 1, 0});
        Add(PrimitiveType::Sphere, stone, {static_cast<float>(i), 2, 0});
    }
    const auto& list = Prepare();
    ASSERT_EQ(list.batches.size(), 3u);
    ASSERT_EQ(list.instances.size(), 9u);
    // Where the next batch has to start: 0, 3 and 6 for three batches of three.
    std::uint32_t next = 0;
    for (const auto& batch : list.batches) {
        EXPECT_EQ(batch.first, next) << "batches cover the instances in order, without gaps";
        EXPECT_EQ(batch.count, 3u);
        EXPECT_FALSE(batch.transparent);
        next += batch.count;
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            const auto& instance = list.instances[i];
            const engine::Color c = batch.material->color();
            EXPECT_EQ(instance.color, (std::array<float, 4>{c.r, c.g, c.b, c.a}));
            if (batch.material == &grass) {
                // The texture scale comes first, then the offset.
                EXPECT_EQ(instance.uvTransform, (std::array<float, 4>{2, 4, 0.5f, 0}));
            }
        }
    }
}

TEST_F(MeshBatcherTest, TransparentRenderersComeLastFromFarthestToNearest) {
    Add(PrimitiveType::Quad, glass, {0, 0, 2});
    // The stone cube is farther away than any of the glass, yet its batch must still come first,
    // because opaque batches go before transparent ones whatever their distance.
    Add(PrimitiveType::Cube, stone, {0, 0, 50});
    Add(PrimitiveType::Quad, glass, {0, 0, 9});
    Add(PrimitiveType::Quad, glass, {0, 0, -5});
    const auto& list = Prepare();
    ASSERT_EQ(list.instances.size(), 4u);
    EXPECT_FALSE(list.batches.front().transparent);
    std::vector<float> depths;
    for (const auto& batch : list.batches) {
        if (!batch.transparent) continue;
        // Collects z across the transparent batches in draw order, so the check holds whether the
        // glass quads share a batch or not. Seen from z = -10 the quads at 9, 2 and -5 are 19, 12
        // and 5 away, which is farthest first.
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) depths.push_back(list.instances[i].model[14]);
    }
    EXPECT_EQ(depths, (std::vector<float>{9, 2, -5}));
}

TEST_F(MeshBatcherTest, HiddenRenderersAreLeftOutAndAnOwnMaterialDrawsApart) {
    MeshRenderer& a = Add(PrimitiveType::Cube, stone, {});
    MeshRenderer& b = Add(PrimitiveType::Cube, stone, {1, 0, 0});
    MeshRenderer& c = Add(PrimitiveType::Cube, stone, {2, 0, 0});
    MeshRenderer& d = Add(PrimitiveType::Cube, stone, {3, 0, 0});
    // Two ways to hide a renderer: b has its component switched off, while c sits on an inactive
    // object.
    b.SetEnabled(false);
    c.gameObject().SetActive(false);
    // Asking for material() instead of the shared one gives d a material of its own. Recolouring
    // it leaves stone as it is, and d no longer batches with a.
    d.material().SetColor(engine::Color::red());
    const auto& list = Prepare();
    ASSERT_EQ(list.instances.size(), 2u);
    ASSERT_EQ(list.batches.size(), 2u);
    // The sum does not depend on which of the two batches comes first.
    EXPECT_EQ(list.instances[0].model[12] + list.instances[1].model[12], 3.0f) << "a and d, at x = 0 and 3";

    engine::Destroy(d.gameObject());
    // The frame step lets the destruction take effect before the lists are read again. With d
    // gone, b switched on and c still inactive, a and b make up the count of 2.
    world.StepFrame();
    b.SetEnabled(true);
    EXPECT_EQ(Prepare().instances.size(), 2u);
    (void)a;
}

TEST_F(MeshBatcherTest, RenderersThatCastNoShadowsBatchApartAndSayWhichDo) {
    // Mesh and material are the same for all four cubes, so the shadow flag alone splits them: x =
    // 0 and 2 cast, x = 1 and 3 do not.
    for (int i = 0; i < 4; ++i) Add(PrimitiveType::Cube, stone, {static_cast<float>(i), 0, 0}).castShadows = i % 2 == 0;
    const auto& list = Prepare();
    ASSERT_EQ(list.batches.size(), 2u);
    // Which of the two batches comes first is left open; they only have to differ.
    EXPECT_NE(list.batches[0].castsShadows, list.batches[1].castsShadows);
    for (const auto& batch : list.batches) EXPECT_EQ(batch.count, 2u);
    for (const auto& batch : list.batches) {
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            // The cube's x position gives back the loop index it was made with, and so the flag it
            // was given.
            const bool even = static_cast<int>(list.instances[i].model[12]) % 2 == 0;
            EXPECT_EQ(even, batch.castsShadows) << "x = " << list.instances[i].model[12];
        }
    }
}

TEST_F(MeshBatcherTest, LiveParticlesDrawAsBallsOfTheirColourAndSizeBetweenOpaqueAndTransparent) {
    Add(PrimitiveType::Cube, stone, {});
    Add(PrimitiveType::Quad, glass, {0, 0, 3});
    auto emitter = [](const char* name, float size, engine::Color color) -> engine::ParticleSystem& {
        auto& system = engine::GameObject::Create(name).AddComponent<engine::ParticleSystem>();
        system.emissionRate = 60;
        system.startSize = size;
        system.startColor = color;
        return system;
    };
    auto& sparks = emitter("Sparks", 0.2f, engine::Color::red());
    auto& smoke = emitter("Smoke", 0.5f, engine::Color::gray());
    auto& off = emitter("Off", 1, engine::Color::blue());
    // Gives the emitters time to release particles; the assertions below make sure that there are
    // some to look for.
    world.StepFrames(10);
    ASSERT_GT(sparks.particleCount(), 0);
    ASSERT_GT(off.particleCount(), 0);
    // Switched off only after it has live particles, so its absence from the list comes from the
    // inactive object and not from an empty system.
    off.gameObject().SetActive(false);

    const auto& list = Prepare();
    ASSERT_EQ(list.batches.size(), 3u);
    // Batch 0 is the cube, batch 1 the particles of both active systems together, and batch 2 the
    // glass quad.
    const auto& balls = list.batches[1];
    EXPECT_EQ(balls.mesh, &engine::Mesh::Builtin(PrimitiveType::Sphere));
    EXPECT_FALSE(balls.transparent);
    EXPECT_TRUE(list.batches[2].transparent);
    ASSERT_EQ(balls.count, static_cast<std::uint32_t>(sparks.particleCount() + smoke.particleCount()));
    // Runs on across both systems: the instances of sparks come first, then those of smoke, each
    // in the order of the system's own particles.
    std::uint32_t i = balls.first;
    for (const auto* system : {&sparks, &smoke}) {
        for (const auto& p : system->particles()) {
            const auto& instance = list.instances[i++];
            EXPECT_EQ(instance.color, (std::array<float, 4>{p.color.r, p.color.g, p.color.b, p.color.a}));
            // With no rotation in the matrix, its first element is the scale along x, which is the
            // particle's size.
            EXPECT_FLOAT_EQ(instance.model[0], p.size);
            EXPECT_EQ((Vector3{instance.model[12], instance.model[13], instance.model[14]}), p.position);
        }
    }
}

TEST_F(MeshBatcherTest, AMeshIsDrawnWhereItsTransformMapsItsPoints) {
    // Stretched along y above a quarter turn about z: the mesh's own x axis ends up twice as long.
    auto& parent = engine::GameObject::Create("Stretched");
    parent.transform().SetLocalScale({1, 2, 1});
    MeshRenderer& cube = Add(PrimitiveType::Cube, stone, {});
    cube.transform().SetParent(&parent.transform());
    // Position and rotation are set after the parent, so they count in the parent's stretched
    // space.
    cube.transform().SetLocalPosition({1, 0, 0});
    cube.transform().SetLocalRotation(engine::Quaternion::AngleAxis(90, Vector3::forward()));
    const auto& list = Prepare();
    ASSERT_EQ(list.instances.size(), 1u);
    engine::Matrix4x4 model;
    model.m = list.instances[0].model;
    for (Vector3 local : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.5f, 0.5f, 0.5f}}) {
        const Vector3 drawn = model.MultiplyPoint3x4(local);
        // The transform's own mapping is the reference. For (1, 0, 0) the quarter turn gives (0,
        // 1, 0), the local position moves it to (1, 1, 0), and the parent's stretch makes it (1,
        // 2, 0).
        const Vector3 placed = cube.transform().TransformPoint(local);
        EXPECT_NEAR(drawn.x, placed.x, 1e-5);
        EXPECT_NEAR(drawn.y, placed.y, 1e-5);
        EXPECT_NEAR(drawn.z, placed.z, 1e-5);
    }
    EXPECT_NEAR(model.MultiplyPoint3x4({1, 0, 0}).y, 2, 1e-5) << "its x axis, turned onto y and stretched";
}

TEST_F(MeshBatcherTest, AMeshOnAMovingBodyIsDrawnBetweenItsLastTwoPhysicsSteps) {
    MeshRenderer& ball = Add(PrimitiveType::Sphere, stone, {0, 0, 0});
    ball.gameObject().AddComponent<engine::SphereCollider>();
    auto& body = ball.gameObject().AddComponent<engine::Rigidbody>();
    // Without gravity the velocity set below is the only thing that moves the ball.
    body.SetUseGravity(false);
    world.engine().Tick(0);
    body.SetVelocity({1, 0, 0});
    world.engine().Tick(0.05);  // steps to x = 0.02 and 0.04, then half a step more
    const auto& list = Prepare();
    ASSERT_EQ(list.instances.size(), 1u);
    engine::Matrix4x4 model;
    model.m = list.instances[0].model;
    EXPECT_NEAR(ball.transform().position().x, 0.04f, 1e-5);
    // The transform holds the latest step, 0.04, but the mesh is drawn half a step behind: 0.02 +
    // 0.5 × (0.04 - 0.02) = 0.03.
    EXPECT_NEAR(model.MultiplyPoint3x4({}).x, 0.03f, 1e-5);
}

}  // namespace
