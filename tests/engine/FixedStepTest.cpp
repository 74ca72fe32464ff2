#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Subscription.h"
#include "engine/Time.h"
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

struct FixedCounter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct HitchCase {
    const char* name;
    double maximumDeltaTime;  // 0: the engine's default
    double frame;
    int stepsInFrame;
    int stepsInNextFrame;  // a 60 fps frame after it
};

void PrintTo(const HitchCase& c, std::ostream* os) { *os << c.name; }

class FixedStepsPerFrame : public ::testing::TestWithParam<HitchCase> {};

TEST_P(FixedStepsPerFrame, AreBoundedByTheMaximumDeltaTime) {
    const HitchCase& c = GetParam();
    TestWorld world;
    auto& counter = engine::GameObject::Create("counter").AddComponent<FixedCounter>();
    world.StepFrame();  // starts the counter; one 60 fps frame runs no step
    ASSERT_EQ(counter.steps, 0);
    if (c.maximumDeltaTime > 0) world.engine().SetMaximumDeltaTime(c.maximumDeltaTime);
    const double before = engine::Time::timeAsDouble();
    world.engine().Tick(c.frame);
    EXPECT_EQ(counter.steps, c.stepsInFrame);
    EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble() - before, c.frame);  // game time is not capped
    world.StepFrame();
    EXPECT_EQ(counter.steps - c.stepsInFrame, c.stepsInNextFrame);
}

// The 60 fps frame before the case leaves 1/60 s in the accumulator.
INSTANTIATE_TEST_SUITE_P(Hitches, FixedStepsPerFrame,
                         ::testing::Values(HitchCase{"TenSecondsByDefault", 0, 10.0, 17, 1},
                                           HitchCase{"JustUnderTheDefault", 0, 0.3, 15, 1},
                                           HitchCase{"TenSecondsWithOneSecondCap", 1.0, 10.0, 50, 1},
                                           HitchCase{"TenSecondsWithOneStepCap", kStep, 10.0, 1, 1},
                                           HitchCase{"NormalFrameUnaffected", 0, 1.0 / 60.0, 1, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
