#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;
using outpost::testing::NavigationFixture;

float Length(Vector3 from, const std::vector<Vector3>& corners) {
    float sum = 0;
    for (Vector3 corner : corners) {
        sum += Vector3::Distance(from, corner);
        from = corner;
    }
    return sum;
}

struct Detour {
    const char* name;
    std::vector<std::vector<float>> walls;  // x, z, width, depth
    Vector3 start;
    Vector3 goal;
    int leastCorners;  // turns on the way, the goal included
};

void PrintTo(const Detour& d, std::ostream* os) { *os << d.name; }

struct RemainingDistance : NavigationFixture, ::testing::WithParamInterface<Detour> {
    NavMeshAgent& AddWalker(Vector3 at) {
        NavMeshAgent* agent = nullptr;
        world.Build([&] {
            auto& go = engine::GameObject::Create("Walker");
            go.transform().SetPosition(at);
            agent = &go.AddComponent<NavMeshAgent>();
        });
        return *agent;
    }
};

// The distance left is the length of the path's corners one after another, not the straight line
// to the goal nor the sum of the distances from the agent to each corner, and it shrinks by what
// the agent walks.
TEST_P(RemainingDistance, IsTheLengthAlongEveryCornerOfThePathAndShrinksAsTheAgentWalks) {
    {
        const Detour& c = GetParam();
        AddGround(0, 0, 20, 20);
        for (const auto& w : c.walls) AddWall(w[0], w[1], w[2], w[3]);
        Build();
        std::vector<Vector3> corners;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(c.start, c.goal, engine::NavMesh::AllAreas, corners));
        ASSERT_GE(static_cast<int>(corners.size()), c.leastCorners);
        const float along = Length(c.start, corners);
        ASSERT_GT(along, Vector3::Distance(c.start, c.goal) + 0.5f) << "the walls make no detour";

        auto& agent = AddWalker(c.start);
        ASSERT_TRUE(agent.SetDestination(c.goal));
        for (int frame = 0; frame < 10 && !agent.hasPath(); ++frame) world.StepFrame();
        ASSERT_TRUE(agent.hasPath());
        const float first = agent.remainingDistance();
        EXPECT_NEAR(first, Length(agent.position(), corners), 0.3f);

        // Half a second on, the path ahead is what is left of it.
        Vector3 last = agent.position();
        float walked = 0;
        for (int frame = 0; frame < 30; ++frame) {
            world.StepFrame();
            walked += Vector3::Distance(last, agent.position());
            last = agent.position();
        }
        ASSERT_TRUE(agent.hasPath());
        EXPECT_GT(walked, 0.5f);
        EXPECT_NEAR(agent.remainingDistance(), first - walked, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Detours, RemainingDistance,
                         ::testing::Values(Detour{"AroundABlocksCorner", {{-5, 5, 10, 10}}, {-5, 0, -3}, {1.5f, 0, 8}, 3},
                                           Detour{"AroundTheOtherWay", {{5, -5, 10, 10}}, {5, 0, 3}, {-1.5f, 0, -8}, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
