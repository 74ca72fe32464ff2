/*
 * Checks when a pathfinding agent searches for a path, what its onSearchPath handlers may do
 * during the notification, and how it walks and stops. The fixture lays ground, builds the mesh,
 * adds one agent at the origin and records the frame number of each of that agent's searches.
 * Tests set a destination and advance the engine in ticks of 0.02 seconds, so 50 steps make a
 * second. Handlers run before the search itself, which lets them change the destination or speed
 * that the search and the walk then use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Subscription.h"
#include "engine/navigation/PathfindingAgent.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using engine::PathfindingAgent;
using engine::Vector3;
using outpost::testing::NavigationFixture;

struct PathSearch : NavigationFixture {
    PathfindingAgent* agent = nullptr;
    std::vector<std::uint64_t> searchFrames;
    // Holds the subscription for the fixture's lifetime. As the last member it is destroyed first,
    // while the vector its handler writes to still exists.
    engine::Subscription recorder;

    PathSearch() {
        // The ground comes before the build, and the mesh before the agent that walks on it.
        AddGround(0, 0, 30, 30);
        Build();
        world.Build([&] { agent = &engine::GameObject::Create("Troop").AddComponent<PathfindingAgent>(); });
        recorder = agent->onSearchPath.Subscribe([this] { searchFrames.push_back(engine::Time::frameCount()); });
    }
    // One frame is one fixed step here.
    void StepExactly(int steps) {
        for (int i = 0; i < steps; ++i) world.engine().Tick(0.02);
    }
};

TEST_F(PathSearch, SearchesOnceADestinationIsSetThenAtTheRepathRate) {
    agent->repathRate = 0.5f;
    StepExactly(3);
    EXPECT_TRUE(searchFrames.empty());
    agent->SetDestination({10, 0, 0});
    StepExactly(60);  // frames 4..63
    // The first search comes in the step after the destination is set, frame 4. A rate of 0.5
    // seconds is 25 frames, giving 29 and 54; the next would be 79, past the last frame run.
    EXPECT_EQ(searchFrames, (std::vector<std::uint64_t>{4, 29, 54}));
}

TEST_F(PathSearch, DestinationThatMovesIsSearchedInTheNextStep) {
    // Ten seconds are 500 steps, so no timed search can fall within the 12 run here; what is
    // recorded comes from a changed destination alone. Ten frames pass before the move to z = 4,
    // hence frame 11.
    agent->repathRate = 10.0f;
    agent->SetDestination({10, 0, 0});
    StepExactly(5);
    agent->SetDestination({10, 0, 0});  // unchanged: no search
    StepExactly(5);
    agent->SetDestination({10, 0, 4});
    StepExactly(2);
    EXPECT_EQ(searchFrames, (std::vector<std::uint64_t>{1, 11}));
}

TEST_F(PathSearch, HandlerRunsBeforeTheSearchAndItsChangesAreSearchedFor) {
    agent->repathRate = 0.2f;
    agent->SetDestination({10, 0, 0});
    // Each search walks to where the handler says, at the speed it says.
    auto redirect = agent->onSearchPath.Subscribe([this] {
        agent->SetDestination({0, 0, 10});
        agent->maxSpeed = 2.0f;
    });
    float fastest = 0;
    // 350 steps are 7 seconds, enough for the 10 to the handler's destination at speed 2, which
    // takes 5. The lower bound on the fastest speed shows that the agent came close to the new
    // limit.
    for (int i = 0; i < 350; ++i) {
        StepExactly(1);
        fastest = std::max(fastest, agent->velocity().magnitude());
    }
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {0, 0, 10}), agent->endReachedDistance + 0.01f);
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    EXPECT_GT(fastest, 1.5f);
}

TEST_F(PathSearch, HandlersMayRemoveThemselvesOrAddOthersDuringTheNotification) {
    agent->SetDestination({10, 0, 0});
    agent->repathRate = 0.02f;  // a search every step
    int once = 0, later = 0, added = 0;
    std::optional<engine::Subscription> self;
    std::optional<engine::Subscription> addedDuring;
    self = agent->onSearchPath.Subscribe([&] {
        ++once;
        // Ends the subscription from inside its own call. The handler behind it in the list must
        // still run in that same round, so later reaches 3, one for each step.
        self.reset();
        if (!addedDuring) addedDuring = agent->onSearchPath.Subscribe([&] { ++added; });
    });
    auto after = agent->onSearchPath.Subscribe([&] { ++later; });
    StepExactly(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 3);
    EXPECT_EQ(added, 2);  // from the next search on
    EXPECT_EQ(searchFrames.size(), 3u);
}

TEST_F(PathSearch, HandlerMaySwitchAgentsOffAndAddNewOnes) {
    PathfindingAgent* other = nullptr;
    world.Build([&] {
        auto& go = engine::GameObject::Create("Other");
        go.transform().SetPosition({0, 0, 5});
        other = &go.AddComponent<PathfindingAgent>();
    });
    std::vector<PathfindingAgent*> joined;
    auto stop = agent->onSearchPath.Subscribe([&] {
        // Both agents are switched off in the middle of the notification, before either has moved,
        // and a third joins while the step is running. The disabled agent searches no more, so the
        // handler runs once and joined holds a single entry.
        agent->SetEnabled(false);
        other->SetEnabled(false);
        auto& go = engine::GameObject::Create("Joined");
        go.transform().SetPosition({0, 0, -5});
        joined.push_back(&go.AddComponent<PathfindingAgent>());
        joined.back()->SetDestination({6, 0, -5});
    });
    agent->SetDestination({8, 0, 0});
    other->SetDestination({8, 0, 5});
    StepExactly(50 * 3);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_LT(agent->transform().position().magnitude(), 1e-4f);
    EXPECT_LT(Vector3::Distance(other->transform().position(), {0, 0, 5}), 1e-4f);
    EXPECT_TRUE(joined[0]->reachedEndOfPath());
}

TEST_F(PathSearch, WalksToItsDestinationAndStopsThere) {
    agent->maxSpeed = 4.0f;
    agent->SetDestination({8, 0, 6});
    // The destination is 10 away, 2.5 seconds at speed 4; the remaining time shows that the agent
    // stays put once it has arrived.
    StepExactly(50 * 5);
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_EQ(agent->velocity(), Vector3{});
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {8, 0, 6}), agent->endReachedDistance);
}

TEST_F(PathSearch, DestinationAboveTheGroundIsReachedByStandingUnderIt) {
    agent->SetDestination({6, 1.5f, 0});  // a formation slot at the commander's height
    StepExactly(50 * 4);
    // The agent stands 1.5 below the destination and must still count as arrived, without being
    // lifted off the ground.
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_EQ(agent->velocity(), Vector3{});
    EXPECT_NEAR(agent->transform().position().y, 0, 1e-3);
}

TEST_F(PathSearch, FollowerKeepsUpWithAMovingSlotBySpeedingUpBeforeEachSearch) {
    // A troop's follow loop: the slot moves every frame, and before each search the troop's
    // speed grows with its distance from the slot.
    const float baseSpeed = 2, minimumDistance = 1;
    Vector3 slot{-10, 0, 3};
    auto pace = agent->onSearchPath.Subscribe([&] {
        float d = Vector3::Distance(agent->transform().position(), slot);
        // The gap settles where the troop's speed equals the slot's: 2 * d = 3 gives d = 1.5,
        // under the 2.0 checked below and with a speed above the base. The slot covers 18 in 6
        // seconds and ends at x = 8, still on the ground.
        agent->maxSpeed = d > minimumDistance ? d * baseSpeed / minimumDistance : baseSpeed;
    });
    for (int frame = 0; frame < 50 * 6; ++frame) {
        slot.x += 3.0f * 0.02f;  // faster than the troop's own speed
        agent->SetDestination(slot);
        StepExactly(1);
    }
    EXPECT_LT(Vector3::Distance(agent->transform().position(), slot), 2.0f);
    EXPECT_GT(agent->maxSpeed, baseSpeed);
}

TEST_F(PathSearch, DisabledAgentNeitherSearchesNorMoves) {
    agent->SetDestination({8, 0, 0});
    StepExactly(5);
    agent->SetEnabled(false);
    // Drops the searches of the first five steps, so that anything recorded from here on was made
    // by a disabled agent.
    searchFrames.clear();
    Vector3 at = agent->transform().position();
    StepExactly(60);
    EXPECT_TRUE(searchFrames.empty());
    EXPECT_EQ(agent->transform().position(), at);
    EXPECT_EQ(agent->velocity(), Vector3{});
}

}  // namespace
