/*
 * Sends navigation agents across meshes built from small grounds and walls, and checks the way
 * they take, where they stop, how they avoid each other and what they report meanwhile. The tests
 * build the mesh, add walkers, set destinations and then step the world, since a path is worked
 * out and walked while frames pass and not inside SetDestination. Loops that wait for an arrival
 * have a frame limit, so an agent that gets stuck fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/documents/DocumentError.h"
#include "tests/engine/navigation/NavigationFixture.h"
#include "tests/support/ComponentDocument.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;
using outpost::testing::NavigationFixture;

// The fixed step in seconds, 50 to a second, used to bound how far an agent can move past its
// stopping distance.
constexpr float kStep = 0.02f;

struct AgentWalk : NavigationFixture {
    NavMeshAgent& AddWalker(const std::string& name, Vector3 at) {
        // Filled in by the callback. The dereference at the end relies on Build having run it
        // before returning.
        NavMeshAgent* agent = nullptr;
        world.Build([&] {
            auto& go = engine::GameObject::Create(name);
            go.transform().SetPosition(at);
            agent = &go.AddComponent<NavMeshAgent>();
        });
        return *agent;
    }
};

TEST_F(AgentWalk, PathAroundAnObstacleReachesItsGoal) {
    AddGround(0, 0, 20, 20);
    AddWall(0, 0, 1, 12);  // x = -0.5..0.5, z = -6..6
    Build();
    std::vector<Vector3> corners;
    ASSERT_TRUE(engine::NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, engine::NavMesh::AllAreas, corners));
    // The straight line at z = 0 runs into the wall, so a valid path needs a corner beyond one of
    // its ends at z = 6 or -6.
    EXPECT_TRUE(std::ranges::any_of(corners, [](Vector3 c) { return std::abs(c.z) > 6; }));

    auto& agent = AddWalker("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    float widest = 0;
    // pathPending belongs in the condition because hasPath is still false right after
    // SetDestination; without it the loop would end before its first frame. The limit is 720
    // frames, 12 seconds at 60 a second.
    for (int frame = 0; frame < 60 * 12 && (agent.hasPath() || agent.pathPending()); ++frame) {
        world.StepFrame();
        Vector3 p = agent.position();
        widest = std::max(widest, std::abs(p.z));
        // The walker's centre has to keep 0.4 clear of the wall: |x| below 0.9 together with |z|
        // below 6.4 counts as inside.
        ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.4f && std::abs(p.z) < 6 + 0.4f) << "inside the wall at frame " << frame;
    }
    EXPECT_LT(Vector3::Distance(agent.position(), {5, 0, 0}), 0.05f);
    EXPECT_GT(widest, 6);
    EXPECT_EQ(agent.velocity(), Vector3{});
}

TEST_F(AgentWalk, SceneFromDocumentsWalksAroundItsWall) {
    outpost::testing::ComponentDocument document(world.engine());
    auto& ground = engine::GameObject::Create("Ground");
    // The source is 1 high and centred on the object, so this offset puts its top at y = 0, where
    // the walker stands.
    ground.transform().SetPosition({0, -0.5f, 0});
    document.Add(ground, R"({"type": "engine::NavMeshSource", "size": [16, 1, 16]})");
    auto& wall = engine::GameObject::Create("Wall");
    // Reaches from z = -5 to 5 and from y = 0 to 2, right across the straight way from x = -4 to
    // 4.
    document.Add(wall, R"({"type": "engine::NavMeshSource", "center": [0, 1, 0], "size": [1, 2, 10], "area": 0})");
    // Added after both sources, and expected to have its mesh as soon as Add returns.
    auto& surface = document.Add<engine::NavMeshSurface>(engine::GameObject::Create("Navigation"),
                                                         R"({"type": "engine::NavMeshSurface", "agentRadius": 0.4,
                                                             "cellSize": 0.15})");
    ASSERT_TRUE(surface.hasNavMesh()) << surface.buildError();
    auto& walker = engine::GameObject::Create("Walker");
    walker.transform().SetPosition({-4, 0, 0});
    auto& agent = document.Add<NavMeshAgent>(walker, R"({"type": "engine::NavMeshAgent", "speed": 5,
                                                         "stoppingDistance": 0.5, "radius": 0.4})");
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    // The way around the wall's end is at least 2 * sqrt(4 * 4 + 5 * 5), about 12.8 units, or some
    // 2.6 seconds at speed 5, so 6 seconds leave ample room.
    StepSeconds(6);
    EXPECT_LE(Vector3::Distance(agent.position(), {4, 0, 0}), 0.5f + 1e-4f);
    EXPECT_FALSE(agent.hasPath());

    try {
        document.Add(ground, R"({"type": "engine::NavMeshSource", "area": 17})");
        // Reached when Add does not throw, which makes a silently accepted area fail the test.
        ADD_FAILURE() << "an area outside 0..16 was read";
    } catch (const engine::DocumentError& e) {
        EXPECT_EQ(e.pointer(), "/area");
    }
}

TEST_F(AgentWalk, MovesInTheFixedStepOnly) {
    AddGround(0, 0, 20, 20);
    Build();
    auto& agent = AddWalker("Walker", {0, 0, 0});
    world.StepFrame();
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // 60 frames a second against 50 steps a second: a step falls due every frame but each sixth.
    std::vector<bool> moved;
    Vector3 last = agent.position();
    for (int frame = 0; frame < 6; ++frame) {
        world.StepFrame();
        moved.push_back(agent.position() != last);
        last = agent.position();
    }
    // Six frames at 60 a second last 0.1 s, which holds five steps of 0.02 s. The test counts the
    // moves and leaves open which frame is the one without a step.
    EXPECT_EQ(std::count(moved.begin(), moved.end(), true), 5);
    EXPECT_GT(agent.velocity().x, 0);
}

struct StopCase {
    const char* name;
    float stoppingDistance;
};

// AgentWalk already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
struct AgentStopping : AgentWalk, ::testing::WithParamInterface<StopCase> {};

TEST_P(AgentStopping, StopsWithinItsStoppingDistanceAndDropsThePath) {
    AddGround(0, 0, 30, 10);
    Build();
    auto& agent = AddWalker("Walker", {-10, 0, 0});
    agent.stoppingDistance = GetParam().stoppingDistance;
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    // SetDestination accepts the goal but has no path yet. Code that takes a missing path for an
    // arrival has to look at pathPending too.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(agent.pathPending());
    world.StepFrames(3);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());

    int frames = 0;
    while (agent.hasPath() && frames < 60 * 10) {
        world.StepFrame();
        ++frames;
        // Asked again because the step may just have dropped the path. While the agent still has
        // one it must be outside its stopping distance, with 0.01 of slack, so a path kept too
        // long fails here.
        if (agent.hasPath()) {
            ASSERT_GT(Vector3::Distance(agent.position(), agent.destination()), GetParam().stoppingDistance - 0.01f);
        }
    }
    float gap = Vector3::Distance(agent.position(), agent.destination());
    EXPECT_LE(gap, GetParam().stoppingDistance + 1e-4f);
    // Positions change in whole steps, so an agent can end up to one step inside the distance: at
    // a speed of 5 that would be 0.1. For the zero case this bound is negative and holds by
    // itself.
    EXPECT_GE(gap, GetParam().stoppingDistance - agent.speed * kStep);
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_NEAR(agent.destination().x, 8, 1e-4);

    // An agent at rest must stay exactly where it is for a further second, without drifting and
    // without a new path.
    Vector3 rest = agent.position();
    world.StepSeconds(1);
    EXPECT_EQ(agent.position(), rest);
    EXPECT_FALSE(agent.hasPath());
}

// The lambda turns a case's name into the suffix of the test's name. GoogleTest needs these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AgentStopping,
                         ::testing::Values(StopCase{"Zero", 0.0f}, StopCase{"One", 1.0f},
                                           StopCase{"Three", 3.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AgentWalk, WalkerAlreadyWithinItsStoppingDistanceHasArrivedAtOnce) {
    AddGround(0, 0, 20, 20);
    Build();
    auto& agent = AddWalker("Walker", {0, 0, 0});
    agent.stoppingDistance = 1.5f;
    world.StepFrame();
    // The walkers' arrival test: near enough, and no path or no velocity.
    auto arrived = [&] {
        return Vector3::Distance(agent.destination(), agent.position()) <= agent.stoppingDistance &&
               (!agent.hasPath() || agent.velocity() == Vector3{});
    };
    // The goal is 1 away and the stopping distance 1.5, so the test for arrival must hold at once,
    // while the path is still pending, and after every one of the next 30 frames.
    ASSERT_TRUE(agent.SetDestination({1, 0, 0}));
    EXPECT_TRUE(arrived());
    for (int frame = 0; frame < 30; ++frame) {
        world.StepFrame();
        ASSERT_TRUE(arrived()) << "frame " << frame;
    }
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_LT(agent.position().x, 0.2f);
}

TEST_F(AgentWalk, BeforeAnyDestinationItsDestinationIsItsPositionAndItHasNoPath) {
    AddGround(0, 0, 10, 10);
    Build();
    auto& agent = AddWalker("Walker", {1, 0, 2});
    world.StepFrames(2);
    EXPECT_TRUE(agent.isOnNavMesh());
    // With nothing set, the distance to the destination reads 0, so code that compares it with a
    // stopping distance sees an agent that has arrived.
    EXPECT_EQ(agent.destination(), agent.position());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vector3{});
}

TEST_F(AgentWalk, DestinationOffTheMeshIsItsNearestPointAndTheAgentStaysOnTheMesh) {
    AddGround(0, 0, 10, 10);  // walkable to about x = 4.4, the agent radius and a cell in
    Build();
    auto& agent = AddWalker("Walker", {0, 0, 0});
    // The ground ends at x = 5, so this goal lies 1.5 beyond it and is moved to the nearest
    // walkable point. The goal at x = 40 further down is too far from the mesh and is refused with
    // false.
    ASSERT_TRUE(agent.SetDestination({6.5f, 0, 0}));
    EXPECT_GT(agent.destination().x, 4.0f);
    EXPECT_LT(agent.destination().x, 4.5f);
    StepSeconds(5);
    EXPECT_EQ(agent.position(), agent.destination());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
}

TEST_F(AgentWalk, AgentsAvoidEachOtherHeadOn) {
    AddGround(0, 0, 20, 10);
    Build();
    auto& a = AddWalker("A", {-6, 0, 0});
    auto& b = AddWalker("B", {6, 0, 0});
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-6, 0, 0}));
    // Starts above the 12 units between the two walkers, so the first frame already replaces it.
    float closest = 100;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.StepFrame();
        closest = std::min(closest, Vector3::Distance(a.position(), b.position()));
    }
    // Some squeezing is allowed: the centres may come as near as 80 percent of the two radii added
    // together.
    EXPECT_GT(closest, (a.radius + b.radius) * 0.8f);
    EXPECT_LT(Vector3::Distance(a.position(), {6, 0, 0}), 0.5f);
    EXPECT_LT(Vector3::Distance(b.position(), {-6, 0, 0}), 0.5f);
}

TEST_F(AgentWalk, AgentWaitsWhileItsMeshIsAwayAndWalksOnWhenItReturns) {
    AddGround(0, 0, 20, 20);
    auto& surface = Build();
    auto& agent = AddWalker("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    StepSeconds(0.5);
    surface.SetEnabled(false);
    // Read after the surface is switched off; from here the position must not change at all until
    // the mesh is back.
    Vector3 stopped = agent.position();
    StepSeconds(1);
    EXPECT_EQ(agent.position(), stopped);
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_FALSE(agent.isOnNavMesh());
    // No new destination is set, so the agent must have kept the old one while it had no mesh to
    // walk on.
    surface.SetEnabled(true);
    StepSeconds(5);
    EXPECT_LT(Vector3::Distance(agent.position(), {5, 0, 0}), 0.05f);
}

TEST_F(AgentWalk, CrowdMakesRoomForManyAgentsAndForWideOnes) {
    AddGround(0, 0, 40, 40);
    Build();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Fifteen to a row and 2 apart: i = 0 stands at (-14, -14) and i = 149 at (14, 4) in x and
        // z, which leaves the cart at z = 17 well clear of the last row.
        agents.push_back(&AddWalker("Walker", {static_cast<float>(i % 15) * 2 - 14, 0, static_cast<float>(i / 15) * 2 - 14}));
    }
    auto& wide = AddWalker("Cart", {0, 0, 17});
    wide.radius = 2;
    // The radius was changed after the agent had been added. Switching it off and on makes it join
    // again with the radius of 2.
    wide.SetEnabled(false);
    wide.SetEnabled(true);
    agents.push_back(&wide);
    for (auto* agent : agents) {
        ASSERT_TRUE(agent->isOnNavMesh()) << agent->gameObject().name();
        ASSERT_TRUE(agent->SetDestination(agent->position() + Vector3{1, 0, 0}));
    }
    StepSeconds(5);  // the crowd brakes over twice an agent's radius: the cart takes longest
    int arrived = 0;
    // An agent that has dropped its path counts as arrived, and all 151 have to.
    for (auto* agent : agents) arrived += agent->hasPath() ? 0 : 1;
    EXPECT_EQ(arrived, static_cast<int>(agents.size()));
}

TEST_F(AgentWalk, MovingTheObjectByHandPutsTheAgentThere) {
    AddGround(0, 0, 20, 20);
    Build();
    auto& agent = AddWalker("Walker", {-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    StepSeconds(0.5);
    // Written straight to the transform in the middle of a walk. The agent must take this as its
    // new place and not pull the object back to where it was.
    agent.transform().SetPosition({0, 0, 6});
    world.StepFrames(2);
    // The tolerance is wide because the agent is already walking on from there during these two
    // frames.
    EXPECT_NEAR(agent.position().z, 6, 0.2f);
    // The destination outlives the move, and the agent walks to it from the new place without
    // being told again.
    EXPECT_TRUE(agent.hasPath());
    StepSeconds(6);
    EXPECT_LT(Vector3::Distance(agent.position(), {5, 0, 0}), 0.05f);
}

}  // namespace
