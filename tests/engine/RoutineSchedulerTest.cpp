/*
 * Starts routines that wait on conditions and checks which ids wake, in what order, and how often
 * each condition is called. The waits register with the world's scheduler when their routines
 * start, and stepping the world by a frame runs the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Routine;
using outpost::testing::TestWorld;

struct Waiter : engine::Component {
    std::vector<int> woke;
    Routine Until(int id, std::function<bool()> pred) {
        co_await engine::WaitUntil{std::move(pred)};
        woke.push_back(id);
    }
};

struct RoutineScheduler : ::testing::Test {
    TestWorld world;
    // Declared after world, because members are built in order and this one creates a game object.
    Waiter& w = engine::GameObject::Create("w").AddComponent<Waiter>();
};

TEST_F(RoutineScheduler, UntilCheckThatStartsMoreUntilWaitsKeepsEveryWaiter) {
    world.StepFrame();
    bool release = false;
    // Enough new waits to grow the list the scheduler is walking while it calls this check.
    w.StartRoutine("outer", w.Until(0, [&] {
        for (int i = 1; i <= 64; ++i) w.StartRoutine("inner", w.Until(i, [&release] { return release; }));
        return true;
    }));
    world.StepFrame();
    // The inner waits are registered by now but release is still false, so only the outer one
    // wakes.
    EXPECT_EQ(w.woke, std::vector<int>{0});
    release = true;
    world.StepFrame();
    ASSERT_EQ(w.woke.size(), 65u);
    EXPECT_TRUE(std::is_sorted(w.woke.begin(), w.woke.end()));
    EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
}

TEST_F(RoutineScheduler, UntilCheckCarryingItsOwnDataWakesAndIsReleasedOnce) {
    world.StepFrame();
    std::vector<int> ready{1, 2, 3};  // too big to sit inside the function object
    int frames = 0;
    // The second check returns true and ends the wait, so the third frame must not raise the
    // counter to 3.
    w.StartRoutine("u", w.Until(7, [ready, &frames] { return ++frames == 2 && ready.size() == 3; }));
    world.StepFrames(3);
    EXPECT_EQ(w.woke, std::vector<int>{7});
    EXPECT_EQ(frames, 2);
}

TEST_F(RoutineScheduler, UntilChecksKeepRegistrationOrderAcrossFrames) {
    world.StepFrame();
    std::vector<int> checked;
    bool release = false;
    for (int i = 0; i < 3; ++i) {
        w.StartRoutine("u", w.Until(i, [&, i] {
            checked.push_back(i);
            return release && i != 1;
        }));
    }
    world.StepFrame();
    release = true;
    world.StepFrame();
    world.StepFrame();
    // Two rounds check all three; 0 and 2 wake in the second, leaving only 1 for the third.
    EXPECT_EQ(checked, (std::vector<int>{0, 1, 2, 0, 1, 2, 1}));
    EXPECT_EQ(w.woke, (std::vector<int>{0, 2}));
}

}  // namespace
