/*
 * Drives AIController walkers frame by frame through a test world and checks when they pick a
 * destination, which one they pick and when their running flag is set. The fixture builds a walker
 * from its timing ranges, walk radius and speed, and can record the frames at which the agent's
 * destination moved. Expected frame numbers follow from 60 frames per second, with the walker's
 * first frame counted as 1. Tests that loop over cases destroy the walker and step a frame before
 * the next case, so that walkers do not pile up in the shared world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "game/combat/AIController.h"
#include "tests/game/combat/WalkerFixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;
using outpost::AIController;

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct RoamingWalkers : outpost::testing::WalkerFixture {
    struct Times {
        float minWait, maxWait, minRoam, maxRoam;
    };
    // Sets the four times in seconds. With acceleration 100 an agent reaches the default speed of
    // 3.5 in 0.035 s, about two frames, so speeding up hardly affects the timings.
    AIController& Roamer(Vector3 at, Times t, float radius, float speed = 3.5f) {
        return AddWalker<AIController>(at, [&](AIController& w, NavMeshAgent& agent) {
            w.MinWaitTime = t.minWait;
            w.MaxWaitTime = t.maxWait;
            w.MinRoamTime = t.minRoam;
            w.MaxRoamTime = t.maxRoam;
            w.walkRadius = radius;
            agent.speed = speed;
            agent.acceleration = 100;
        });
    }
    /// The frames (counted from 1, the walker's first) at which its destination changed.
    std::vector<int> DestinationChanges(AIController& walker, int frames) {
        // A pick shows only as a move of the destination by more than 0.0001 units on the ground
        // plane, so choosing the same point again is not recorded. The starting destination is
        // read before the first step, which lets a pick in frame 1 count.
        std::vector<int> changes;
        Vector3 last = walker.agent->destination();
        for (int frame = 1; frame <= frames; ++frame) {
            world.StepFrame();
            Vector3 now = walker.agent->destination();
            if (FlatDistance(now, last) > 1e-4f) changes.push_back(frame);
            last = now;
        }
        return changes;
    }
};

TEST_F(RoamingWalkers, StayWhereTheyAreWhenNoMeshPointIsWithinTheirWalkRadius) {
    const struct {
        const char* name;
        float radius;
        Vector3 waypoint;  // none when zero
    } cases[] = {
        {"no waypoints and walk radius 0", 0, {}},
        {"the only waypoint is off the mesh by more than the radius", 2, {60, 0, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 start{8, 0, 6};
        auto& walker = Roamer(start, {0, 0, 0.2f, 0.3f}, c.radius);
        // The waypoint at x 60, z 60 leaves the walker a target in its list but no mesh point
        // within 2 units of it.
        if (c.waypoint != Vector3{}) walker.targetWaypoints = {&AddWaypoint(c.waypoint)};
        bool ran = false;
        for (int frame = 0; frame < 5 * 60; ++frame) {
            world.StepFrame();
            // Remembers a single running frame, which a check after the loop alone would miss.
            ran = ran || walker.animator->GetBool("IsRunning");
        }
        // Far from the origin, where an empty sample would send it.
        EXPECT_LT(FlatDistance(walker.transform().position(), start), 1e-3f);
        EXPECT_EQ(walker.agent->velocity(), Vector3{});
        EXPECT_FALSE(ran);
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(RoamingWalkers, PickTheirFirstDestinationAfterTheirFirstWait) {
    const struct {
        const char* name;
        float wait;
        // Half a second is 30 frames, so the wait is over in frame 31; with no wait the pick falls
        // in frame 1.
        int firstPickFrame;
    } cases[] = {{"no wait: in the first frame", 0, 1}, {"half a second", 0.5f, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& walker = Roamer({-5, 0, 0}, {c.wait, c.wait, 3, 3}, 1);
        const Vector3 waypoint{5, 0, 0};
        walker.targetWaypoints = {&AddWaypoint(waypoint)};
        auto changes = DestinationChanges(walker, 60);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front(), c.firstPickFrame);
        EXPECT_LT(FlatDistance(walker.agent->destination(), waypoint), 0.05f);
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(RoamingWalkers, ChooseANewDestinationEveryWaitPlusRoamTimeWhetherOrNotTheyArrived) {
    const struct {
        const char* name;
        float speed;
        bool arrivesBeforeEachPick;
    } cases[] = {{"fast walker, there long before", 20, true}, {"slow walker, still on the way", 0.2f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& walker = Roamer({0, 0, 0}, {0.5f, 0.5f, 1.5f, 1.5f}, 6, c.speed);
        std::vector<int> picks;
        std::vector<bool> arrivedBefore;
        Vector3 last = walker.agent->destination();
        for (int frame = 1; frame <= 7 * 60; ++frame) {
            // Must be read before the step, because a pick during the step gives the agent a new
            // path and hides whether the old one was finished.
            const bool arrived = !walker.agent->hasPath() && !walker.agent->pathPending();
            world.StepFrame();
            if (FlatDistance(walker.agent->destination(), last) <= 1e-4f) continue;
            last = walker.agent->destination();
            picks.push_back(frame);
            // The first pick has no earlier walk to judge, so four picks give three entries.
            if (picks.size() > 1) arrivedBefore.push_back(arrived);
        }
        // Half a second of waiting, then every 2 s: to the frame at 60 frames per second.
        EXPECT_EQ(picks, (std::vector<int>{31, 151, 271, 391}));
        EXPECT_EQ(arrivedBefore, std::vector<bool>(3, c.arrivesBeforeEachPick));
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(RoamingWalkers, WithoutAnyWaitOrRoamTimePickOncePerFrameInsteadOfSpinning) {
    auto& walker = Roamer({0, 0, 0}, {0, 0, 0, 0}, 6);
    // With all times zero a pick is due again at once, yet each frame must end with exactly one
    // new destination.
    EXPECT_EQ(DestinationChanges(walker, 5), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoamingWalkers, DrawEachWaitAndRoamTimeFromTheirRanges) {
    auto& walker = Roamer({0, 0, 0}, {0.2f, 0.6f, 1, 2}, 8);
    auto picks = DestinationChanges(walker, 40 * 60);
    // Of the 2400 frames at most 37 go to the first wait, and no gap exceeds 157, so at least 15
    // gaps fit even with the longest draws.
    ASSERT_GE(picks.size(), 15u);
    // The first wait lies between 0.2 s and 0.6 s, which is 12 to 36 frames after frame 1.
    EXPECT_GE(picks.front(), 1 + 12);
    EXPECT_LE(picks.front(), 1 + 36);
    std::set<int> gaps;
    for (std::size_t i = 1; i < picks.size(); ++i) {
        const int gap = picks[i] - picks[i - 1];
        EXPECT_GE(gap, 72) << "pick " << i;   // 1.2 s
        EXPECT_LE(gap, 157) << "pick " << i;  // 2.6 s and a frame
        gaps.insert(gap);
    }
    // Fixed times would leave only one or two different gaps, however many picks there were.
    EXPECT_GT(gaps.size(), picks.size() / 2) << "the times are drawn, not fixed";
}

TEST_F(RoamingWalkers, WalkToOneOfTheirWaypointsChosenUniformly) {
    const Vector3 waypoints[] = {{10, 0, 0}, {-10, 0, 5}, {0, 0, -12}};
    const std::uint32_t seeds[] = {1, 7, 99, 2024, 65535};
    std::set<int> chosen;
    for (auto seed : seeds) {
        SCOPED_TRACE(seed);
        // Seeding before each walker makes its draws repeatable, while the five seeds together
        // give every waypoint a chance to come up.
        world.engine().random().Seed(seed);
        // No wait and 0.1 s of roaming mean a new pick about every six frames, so one seed yields
        // around ten picks in 60 frames.
        auto& walker = Roamer({0, 0, 0}, {0, 0, 0.1f, 0.1f}, 1);
        for (auto at : waypoints) walker.targetWaypoints.push_back(&AddWaypoint(at));
        for (int frame = 0; frame < 60; ++frame) {
            world.StepFrame();
            int index = -1;
            for (int i = 0; i < 3; ++i) {
                if (FlatDistance(walker.agent->destination(), waypoints[i]) < 0.05f) index = i;
            }
            ASSERT_NE(index, -1) << "frame " << frame << ": a destination that is no waypoint";
            chosen.insert(index);
        }
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST_F(RoamingWalkers, RunWhileTheirAgentMovesFasterThanATenthOfAUnitPerSecond) {
    // The diagonal case moves at 0.11 / 1.414, about 0.078 on each axis, so a test of single axes
    // against 0.1 would miss it and only the length of the velocity gives the right answer.
    const struct {
        const char* name;
        float speed;
        bool running;
    } cases[] = {
        {"standing", 0, false},
        {"creeping just under the threshold", 0.09f, false},
        {"diagonally just over it: each axis is under", 0.11f, true},
        {"walking", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait of 1000 s keeps the walker from picking for itself, so the destination set
        // below stays in force.
        auto& walker = Roamer({-8, 0, -8}, {1000, 1000, 1, 1}, 0, c.speed);
        world.StepFrame();
        ASSERT_TRUE(walker.agent->SetDestination({8, 0, 8}));
        world.StepSeconds(1);
        const Vector3 v = walker.agent->velocity();
        // Confirms that the agent really moves at the case's speed; otherwise the flag would be
        // compared with the wrong side of the threshold.
        EXPECT_NEAR(v.magnitude(), c.speed, 0.005f);
        EXPECT_EQ(walker.animator->GetBool("IsRunning"), c.running);
        engine::Destroy(walker.gameObject());
        world.StepFrame();
    }
}

TEST_F(RoamingWalkers, StopRunningOnceTheyArrive) {
    auto& walker = Roamer({0, 0, 0}, {1000, 1000, 1, 1}, 0, 3);
    world.StepFrame();
    ASSERT_TRUE(walker.agent->SetDestination({2, 0, 0}));
    // At 3 units per second it has covered at most 0.9 of the 2 units, so it is still on its way;
    // the 2 s that follow are ample for the rest.
    world.StepSeconds(0.3);
    EXPECT_TRUE(walker.animator->GetBool("IsRunning"));
    world.StepSeconds(2);
    EXPECT_FALSE(walker.agent->hasPath());
    EXPECT_FALSE(walker.animator->GetBool("IsRunning"));
}

}  // namespace
