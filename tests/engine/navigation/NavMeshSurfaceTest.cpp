/*
 * Checks how a navigation mesh is built from marked boxes and triangle meshes, and what point
 * sampling and path queries then answer. A test lays out sources through the fixture, builds a
 * surface, and queries the static NavMesh interface, so the sources must be in place before the
 * build. The parameterised suites cover builds that must fail with a stated reason, and samples
 * limited by area mask and distance. Expected positions follow from the box edges, moved inwards
 * by the agent radius of 0.5 wherever the walkable ground ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using outpost::testing::NavigationFixture;

struct NavMeshBuild : NavigationFixture {};

TEST_F(NavMeshBuild, GroundBoxGivesAMeshOnItsTopFace) {
    AddGround(0, 0, 20, 20);
    auto& surface = Build();
    ASSERT_TRUE(surface.hasNavMesh()) << surface.buildError();
    NavMeshHit hit;
    // The fixture puts the ground's top face at y = 0, so the probe hangs 1 above it, inside the
    // 2.0 search distance, and the hit drops straight down. The hit's mask holds one bit per area:
    // area 1 reads as 1, area 2 as 2.
    ASSERT_TRUE(NavMesh::SamplePosition({2, 1, 3}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 2, 0.01);
    EXPECT_NEAR(hit.position.y, 0, 0.02);
    EXPECT_NEAR(hit.position.z, 3, 0.01);
    EXPECT_EQ(hit.mask, 1);
}

TEST_F(NavMeshBuild, MeshGroundIsWalkableOnlyWhereItsTrianglesFaceUp) {
    auto& up = engine::GameObject::Create("Up").AddComponent<engine::NavMeshSource>();
    up.shape = engine::NavMeshSource::Shape::Mesh;
    up.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Winding decides which way a triangle faces. For 0, 1, 2 the edges from vertex 0 are (0, 0,
    // 10) and (10, 0, 10), whose cross product points to +y; the second mesh swaps the last two
    // indices and so points to -y.
    up.triangles = {0, 1, 2, 0, 2, 3};
    auto& down = engine::GameObject::Create("Down").AddComponent<engine::NavMeshSource>();
    down.shape = engine::NavMeshSource::Shape::Mesh;
    down.vertices = up.vertices;
    down.triangles = {0, 2, 1, 0, 3, 2};
    // Moved clear of the first mesh, which ends at x = 5, so that a probe at x = 20 can only be
    // answered by the downward triangles.
    down.gameObject().transform().SetPosition({20, 0, 0});
    ASSERT_TRUE(Build().hasNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshBuild, TurnedObstacleBlocksItsTurnedOutline) {
    AddGround(0, 0, 20, 20);
    auto& wall = AddWall(0, 0, 1, 10);
    // Half a turn of 90 degrees lays the 10 long wall along x = z. The point (2.5, 2.5) is 3.5
    // from the centre, within the half-length of 5, and the blocked band reaches 0.5 + 0.5 = 1.0
    // to either side, beyond the 0.5 search. The point (0, 4) lies 2.8 from the diagonal and stays
    // free.
    wall.gameObject().transform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
    Build();
    NavMeshHit hit;
    // On the wall's diagonal, and beside it where the unturned wall would have stood.
    EXPECT_FALSE(NavMesh::SamplePosition({2.5f, 0, 2.5f}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 4}, hit, 0.1f, NavMesh::AllAreas));
}

TEST_F(NavMeshBuild, ObstacleBlocksItsOutlineAndTheAgentRadiusAroundIt) {
    AddGround(0, 0, 20, 20);
    AddWall(0, 0, 2, 2);
    Build();
    NavMeshHit hit;
    // Neither the wall's top nor the ground under it is walkable; the nearest point lies a radius
    // (0.5) beyond the wall's face at x = 1.
    ASSERT_TRUE(NavMesh::SamplePosition({0.9f, 0, 0}, hit, 3.0f, NavMesh::AllAreas));
    // The exact edge would be 1 + 0.5 = 1.5; the bound leaves 0.1 for the coarseness of the mesh.
    EXPECT_GE(hit.position.x, 1.4f);
    EXPECT_NEAR(hit.position.y, 0, 0.02);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 2, 0}, hit, 0.5f, NavMesh::AllAreas));
}

/// Samples the mesh when it wakes, as a walker choosing its first goal does.
class EarlySampler : public engine::Component {
public:
    bool found = false;
    void Awake() override {
        NavMeshHit hit;
        found = NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas);
    }
};

TEST_F(NavMeshBuild, MeshIsBuiltBeforeOtherComponentsOfTheSceneWake) {
    AddGround(0, 0, 10, 10);
    EarlySampler* sampler = nullptr;
    world.Build([&] {
        // The sampler is created ahead of the surface on purpose: if components simply woke in
        // creation order, it would sample before there was a mesh and found would stay false.
        sampler = &engine::GameObject::Create("Walker").AddComponent<EarlySampler>();
        engine::GameObject::Create("Navigation").AddComponent<engine::NavMeshSurface>();
    });
    EXPECT_TRUE(sampler->found);
}

TEST_F(NavMeshBuild, SurfaceDisabledTakesItsMeshAway) {
    AddGround(0, 0, 20, 20);
    auto& surface = Build();
    ASSERT_TRUE(NavMesh::available());
    surface.SetEnabled(false);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    // Enabling alone has to bring the mesh back; the test makes no further build call.
    surface.SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
}

struct BadMeshCase {
    const char* name;
    // Runs after the surface has been created and before the explicit rebuild, so it can add
    // sources or spoil the surface's settings.
    std::function<void(NavigationFixture&, engine::NavMeshSurface&)> setUp;
    const char* reason;
};

struct NavMeshBuildFailure : NavigationFixture, ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(NavMeshBuildFailure, SaysWhyAndTheSceneRunsWithoutNavigation) {
    // This first build sees an empty scene. The case then adds its fault, and the log is cleared
    // so that the message checked below can only come from the explicit BuildNavMesh call.
    auto& surface = Build();
    GetParam().setUp(*this, surface);
    world.ClearLog();
    EXPECT_FALSE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.hasNavMesh());
    EXPECT_NE(surface.buildError().find(GetParam().reason), std::string::npos) << surface.buildError();
    EXPECT_TRUE(world.Logged("Navigation mesh of 'Navigation' not built: " + surface.buildError() +
                             "; the scene runs without navigation"));
    EXPECT_FALSE(NavMesh::available());

    engine::NavMeshAgent* agent = nullptr;
    // An agent created without a mesh must refuse a destination and stay at the origin, rather
    // than fail or walk straight there.
    world.Build([&] { agent = &engine::GameObject::Create("Walker").AddComponent<engine::NavMeshAgent>(); });
    EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
    world.StepFrames(10);
    EXPECT_EQ(agent->position(), engine::Vector3{});
    EXPECT_FALSE(agent->hasPath());
}

// The reason is matched as a substring of the build error. The narrow ground fails because 0.8 is
// less than the two agent radii (1.0) taken off its width. Obstacles alone count as sources, so
// they give a different reason from an empty scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBuildFailure,
    ::testing::Values(
        BadMeshCase{"NoSources", [](auto&, auto&) {}, "no walkable ground is marked"},
        BadMeshCase{"ZeroCellSize",
                    [](NavigationFixture& f, engine::NavMeshSurface& s) {
                        // Valid ground is added so that the cell size is the only thing wrong.
                        f.AddGround(0, 0, 10, 10);
                        s.cellSize = 0;
                    },
                    "cell size must be above 0"},
        BadMeshCase{"AreaOutOfRange",
                    [](NavigationFixture& f, auto&) { f.AddGround(0, 0, 10, 10, 17); },
                    "source 'Ground': area 17 is outside 0 to 16"},
        BadMeshCase{"BadTriangleIndex",
                    [](NavigationFixture& f, auto&) {
                        auto& ground = f.AddGround(0, 0, 10, 10);
                        ground.shape = engine::NavMeshSource::Shape::Mesh;
                        ground.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
                        // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
                        ground.triangles = {0, 1, 3};
                    },
                    "triangle index 3 is outside its 3 vertices"},
        BadMeshCase{"GroundNarrowerThanTheAgent",
                    [](NavigationFixture& f, auto&) { f.AddGround(0, 0, 0.8f, 10); },
                    "nothing walkable"},
        BadMeshCase{"OnlyObstacles", [](NavigationFixture& f, auto&) { f.AddWall(0, 0, 4, 4); }, "nothing walkable"},
        BadMeshCase{"TooManyCells",
                    [](NavigationFixture& f, engine::NavMeshSurface& s) {
                        f.AddGround(0, 0, 100, 100);
                        // 100 / 0.01 gives 10,000 cells along a side, or 100 million for the whole
                        // ground.
                        s.cellSize = 0.01f;
                    },
                    "raise the cell size"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavMeshBuild, PathsGoAroundAnAreaThatCostsMoreToCross) {
    AddGround(0, 0, 20, 20, 1);
    AddGround(0, 0, 2, 10, 2);  // a band across the straight way, as high as the ground
    ASSERT_TRUE(Build().hasNavMesh());
    auto widest = [] {
        std::vector<engine::Vector3> corners;
        EXPECT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, corners));
        float z = 0;
        for (auto c : corners) z = std::max(z, std::abs(c.z));
        return z;
    };
    EXPECT_LT(widest(), 0.5f);
    // The band spans x from -1 to 1 and z from -5 to 5. At cost 10 its 2 wide crossing alone
    // counts 20, while going round its end is about 6.4 + 2 + 6.4 = 14.8 long, so the path swings
    // out to |z| near 5.
    NavMesh::SetAreaCost(2, 10);
    EXPECT_EQ(NavMesh::GetAreaCost(2), 10);
    EXPECT_GT(widest(), 4.5f);
    // Over area 1 only, a path into the band ends at its edge.
    std::vector<engine::Vector3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {0, 0, 0}, 1, corners));
    EXPECT_LE(corners.back().x, -0.99f);
}

struct AreaCase {
    const char* name;
    engine::Vector3 probe;
    float maxDistance;
    int areaMask;
    bool found;
    int mask;
    float x;  // where the hit must be, when found
};

struct NavMeshSampling : NavigationFixture, ::testing::WithParamInterface<AreaCase> {};

// Area 1 covers x < 0 and area 2 covers x > 0, with an unwalkable strip of area 0 ground from
// x = -0.5 to 0.5 between them: the boxes are 9.5 wide and meet that strip.
TEST_P(NavMeshSampling, FindsTheNearestPointOfTheMaskedAreasWithinTheDistance) {
    AddGround(-5.25f, 0, 9.5f, 10, 1);
    AddGround(5.25f, 0, 9.5f, 10, 2);
    AddBox("Strip", 0, 0, 1.0f, 10, 0.0f, 1.0f, 0);
    ASSERT_TRUE(Build().hasNavMesh());
    const auto& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.probe, hit, c.maxDistance, c.areaMask), c.found);
    // The hit is filled in on a miss too: its flag turns false and its mask 0, which is why these
    // checks stand outside the branch.
    EXPECT_EQ(hit.hit, c.found);
    EXPECT_EQ(hit.mask, c.mask);
    if (c.found) {
        EXPECT_NEAR(hit.position.x, c.x, 0.05);
        EXPECT_NEAR(hit.distance, engine::Vector3::Distance(c.probe, hit.position), 1e-4);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

// With mask 1 the probe at x = 2 must pass over the area it stands on and reach x = -1, a distance
// of 3.0 within the allowed 3.5. From x = 3 the same edge is 4.0 away and the limit of 1.0 gives a
// miss. The distance includes height, so a probe 1 above the ground finds nothing at distance 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshSampling,
    ::testing::Values(
        AreaCase{"WalkableAreaUnderThePoint", {-3, 0.5f, 0}, 1.0f, 1, true, 1, -3},
        AreaCase{"SecondAreaWithItsMask", {3, 0.5f, 0}, 1.0f, 2, true, 2, 3},
        AreaCase{"AllAreasTakeTheOneBelow", {3, 0.5f, 0}, 1.0f, NavMesh::AllAreas, true, 2, 3},
        // The walkable edge lies a strip half-width and an agent radius (1.0) from x = 0.
        AreaCase{"MaskSkipsTheNearerArea", {2, 0, 0}, 3.5f, 1, true, 1, -1.0f},
        AreaCase{"MaskedAreaBeyondTheDistance", {3, 0, 0}, 1.0f, 1, false, 0, 0},
        AreaCase{"OffTheGround", {30, 0, 0}, 5.0f, NavMesh::AllAreas, false, 0, 0},
        AreaCase{"ZeroDistanceOffTheSurface", {-3, 1, 0}, 0.0f, 1, false, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
