#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Subscription.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

constexpr double kStep = 0.02;  // the engine's default fixed step

struct FixedStepHooks : ::testing::Test {
    TestWorld world;
    engine::Engine& engine = world.engine();
    void Step() { engine.Tick(kStep); }
};

TEST_F(FixedStepHooks, RunEveryStepUntilTheirSubscriptionIsDropped) {
    int calls = 0;
    double seen = 0;
    auto hook = engine.AddFixedStepHook([&](double dt) {
        ++calls;
        seen = dt;
    });
    Step();
    Step();
    hook.Reset();
    Step();
    EXPECT_EQ(calls, 2);
    EXPECT_DOUBLE_EQ(seen, kStep);
}

TEST_F(FixedStepHooks, HooksAddedDuringAStepFirstRunInTheNextStep) {
    std::vector<engine::Subscription> added;
    int addedCalls = 0;
    int adderCalls = 0;
    auto adder = engine.AddFixedStepHook([&](double) {
        // Enough additions to move the list the step is walking.
        if (++adderCalls == 1) {
            for (int i = 0; i < 16; ++i) added.push_back(engine.AddFixedStepHook([&](double) { ++addedCalls; }));
        }
    });
    Step();
    EXPECT_EQ(addedCalls, 0);
    Step();
    EXPECT_EQ(addedCalls, 16);
    EXPECT_EQ(adderCalls, 2);
}

TEST_F(FixedStepHooks, HookMayDropItselfOrALaterHookDuringAStep) {
    std::optional<engine::Subscription> self, later;
    int selfCalls = 0;
    int laterCalls = 0;
    self = engine.AddFixedStepHook([&](double) {
        ++selfCalls;
        self.reset();
        later.reset();
    });
    later = engine.AddFixedStepHook([&](double) { ++laterCalls; });
    Step();
    Step();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
}

TEST(FixedStepHook, SubscriptionMayOutliveTheEngine) {
    auto world = std::make_unique<TestWorld>();
    int calls = 0;
    auto hook = world->engine().AddFixedStepHook([&](double) { ++calls; });
    world->engine().Tick(kStep);
    world.reset();
    hook.Reset();
    world = std::make_unique<TestWorld>();
    world->engine().Tick(kStep);
    EXPECT_EQ(calls, 1);
}

}  // namespace
