/*
 * Checks the sequence an AIMissionController goes through: idle, surprised, running to its
 * waypoint, then angry with its stop calls run once. The fixture attaches a counter to the stop
 * event, renders the four animator flags as a string of digits and filters the walker's two
 * messages out of the world's log. Tests step one frame before giving orders, then move the walker
 * or put it on its destination to see when arrival is noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/AIMissionController.h"
#include "tests/game/combat/WalkerFixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;
using outpost::AIMissionController;

struct MissionWalker : outpost::testing::WalkerFixture {
    // Shared by all walkers of a test, so tests that loop over cases set it back to zero for each
    // one.
    int stops = 0;

    AIMissionController& Walker(Vector3 at, Vector3 target, float stoppingDistance, float speed = 4) {
        auto& waypoint = AddWaypoint(target);
        return AddWalker<AIMissionController>(at, [&](AIMissionController& w, NavMeshAgent& agent) {
            w.targetWaypoint = &waypoint;
            w.idleAnimation = "Idle";
            w.surprisedAnimation = "Surprised";
            w.angryAnimation = "Angry";
            w.executeOnStop.Add([this] { ++stops; });
            agent.stoppingDistance = stoppingDistance;
            agent.speed = speed;
        });
    }
    /// The walker's flags as "Idle Surprised IsRunning Angry", each 0 or 1.
    static std::string Flags(const AIMissionController& w) {
        std::string out;
        for (const char* flag : {"Idle", "Surprised", "IsRunning", "Angry"}) out += w.animator->GetBool(flag) ? '1' : '0';
        return out;
    }
    std::vector<std::string> WalkerLines() const {
        std::vector<std::string> lines;
        for (const auto& line : world.log()) {
            if (line == "MoveToTarget" || line == "TargetReached") lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(MissionWalker, IdlesIsSurprisedRunsToItsWaypointAndEndsAngryRunningItsStopCallsOnce) {
    auto& walker = Walker({-6, 0, 0}, {6, 0, 0}, 0.5f);
    world.StepFrame();
    EXPECT_EQ(Flags(walker), "1000");
    walker.SurprisedAnimation();
    EXPECT_EQ(Flags(walker), "0100");
    walker.MoveToTarget();
    EXPECT_EQ(Flags(walker), "0010");
    EXPECT_EQ(WalkerLines(), std::vector<std::string>{"MoveToTarget"});

    // The 12 units take about 3 s at speed 4; the limit of 10 s ends the loop if the walker never
    // arrives.
    for (int frame = 0; frame < 10 * 60 && stops == 0; ++frame) world.StepFrame();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Flags(walker), "0001");
    EXPECT_EQ(WalkerLines(), (std::vector<std::string>{"MoveToTarget", "TargetReached"}));
    EXPECT_LE(Vector3::Distance(walker.agent->position(), walker.agent->destination()), 0.5f);
    EXPECT_GT(walker.transform().position().x, 5);

    // Keeps going after arrival to show that no later check runs the stop calls or logs the
    // message again.
    world.StepSeconds(2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(WalkerLines().size(), 2u);
}

TEST_F(MissionWalker, AlreadyWithinStoppingDistanceReachesItsTargetInTheSameCall) {
    const struct {
        const char* name;
        float offset;
        float stoppingDistance;
        bool atOnce;
    } cases[] = {
        {"on the waypoint", 0, 0.01f, true},
        {"inside the stopping distance", 0.8f, 1, true},
        {"just outside it", 1.3f, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stops = 0;
        world.ClearLog();
        auto& walker = Walker({-5 + c.offset, 0, -5}, {-5, 0, -5}, c.stoppingDistance);
        world.StepFrame();
        walker.MoveToTarget();
        EXPECT_EQ(stops, c.atOnce ? 1 : 0);
        EXPECT_EQ(walker.animator->GetBool("Angry"), c.atOnce);
        // An immediate arrival logs both messages within the call, while the walker at 1.3 units
        // with a stopping distance of 1 has logged only the start.
        EXPECT_EQ(WalkerLines().size(), c.atOnce ? 2u : 1u);
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(MissionWalker, ChecksForArrivalEveryTenthOfASecondNotEveryFrame) {
    const struct {
        int arrivesAfter;  // frames after MoveToTarget
        int reachedAfter;
    } cases[] = {{1, 6}, {5, 6}, {6, 6}, {7, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrivesAfter);
        stops = 0;
        // It cannot walk: it arrives when put on its destination.
        auto& walker = Walker({-8, 0, 8}, {-2, 0, 8}, 0.1f, 0);
        world.StepFrame();
        walker.MoveToTarget();
        int reached = 0;
        for (int frame = 1; frame <= 20 && reached == 0; ++frame) {
            if (frame == c.arrivesAfter) {
                // Done before the step, so a check in this same frame already sees the arrival, as
                // the case 6 to 6 needs.
                walker.agent->Warp(walker.agent->destination());
                ASSERT_TRUE(walker.HasArrived());
            }
            world.StepFrame();
            if (stops > 0) reached = frame;
        }
        EXPECT_EQ(reached, c.reachedAfter);
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(MissionWalker, HasNotArrivedWhileItWalksItsPathEvenWithinStoppingDistanceOfItsDestination) {
    // The wall stands between it and the target: 3 units across, much further around.
    auto& walker = Walker({13.5f, 0, 14}, {16.5f, 0, 14}, 4);
    world.StepFrame();
    ASSERT_TRUE(walker.agent->SetDestination(walker.targetWaypoint->transform().position()));
    world.StepSeconds(0.5);
    ASSERT_TRUE(walker.agent->hasPath());
    EXPECT_LE(Vector3::Distance(walker.agent->position(), walker.agent->destination()), 4);
    EXPECT_GT(walker.agent->velocity().magnitude(), 0);
    EXPECT_FALSE(walker.HasArrived());

    world.StepSeconds(6);
    ASSERT_FALSE(walker.agent->hasPath());
    EXPECT_TRUE(walker.HasArrived());
}

TEST_F(MissionWalker, SentAgainBeforeArrivingItStillReachesItsTargetOnce) {
    auto& walker = Walker({-6, 0, -10}, {6, 0, -10}, 0.5f);
    world.StepFrame();
    walker.MoveToTarget();
    world.StepSeconds(0.5);
    // The second order comes while the first walk is still being checked for arrival, and the two
    // together must give one stop, not two. The 8 s that follow are well over the 3 s the 12 units
    // need.
    walker.MoveToTarget();
    world.StepSeconds(8);
    EXPECT_EQ(stops, 1);
}

}  // namespace
