/*
 * Pins down when fixed-step work runs within a frame, what Time reports there and how many steps
 * one frame may hold. Frame time gathers in an accumulator that pays for steps of 0.02 s, so a
 * frame of that length gives one step and a first 60 fps frame none. Test components and
 * fixed-step hooks write to a journal, a list of readings or a counter, which the tests compare
 * after ticking. A component joins the steps only after the frame that starts it, so tests that
 * count its steps spend a frame on that first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Subscription.h"
#include "engine/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

constexpr double kStep = 0.02;  // the engine's default fixed step

struct FixedStepHooks : ::testing::Test {
    TestWorld world;
    // Members are initialised in declaration order, so `world` must stay above the reference taken
    // from it.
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
    // Dropped between steps, so the third step leaves the count at 2.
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
    // The 16 hooks added in the first step run once each in the second; the adder itself ran in
    // both.
    EXPECT_EQ(addedCalls, 16);
    EXPECT_EQ(adderCalls, 2);
}

TEST_F(FixedStepHooks, HookMayDropItselfOrALaterHookDuringAStep) {
    std::optional<engine::Subscription> self, later;
    int selfCalls = 0;
    int laterCalls = 0;
    self = engine.AddFixedStepHook([&](double) {
        ++selfCalls;
        // Ends the subscription of the hook that is running. The next line still reads its
        // captures, so the engine must keep the function alive until it returns.
        self.reset();
        // `later` stands behind this hook in the list, so dropping it here keeps it from running
        // even in the current step.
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
    // The engine that held the hook is gone by now. The engine made next must not inherit the
    // hook, so the count stays at 1.
    hook.Reset();
    world = std::make_unique<TestWorld>();
    world->engine().Tick(kStep);
    EXPECT_EQ(calls, 1);
}

/// What Time reported at one place of the frame.
struct Reading {
    std::string where;
    double time;
    double deltaTime;
};

/// Reads Time in every fixed-step place and in Update.
struct TimeReader : engine::Component {
    std::vector<Reading> readings;
    void Note(const char* where) { readings.push_back({where, engine::Time::time(), engine::Time::deltaTime()}); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    // Waits before it notes, so starting the routine leaves no reading of its own.
    engine::Routine EveryFixedStep() {
        for (;;) {
            co_await engine::WaitFixedStep{};
            Note("WaitFixedStep");
        }
    }
};

TEST(FixedStepTime, EveryFixedStepPlaceSeesTheStepAndUpdateSeesTheFrame) {
    TestWorld world;  // 60 frames per second against 50 steps per second
    auto& reader = engine::GameObject::Create("reader").AddComponent<TimeReader>();
    // 1/60 s is less than a step, so this frame starts the reader without running one and leaves
    // its time in the accumulator.
    world.StepFrame();
    reader.StartRoutine("fixed", reader.EveryFixedStep());
    auto hook = world.engine().AddFixedStepHook([&](double) { reader.Note("hook"); });
    reader.readings.clear();
    world.StepFrames(5);  // frames end at 2/60 .. 6/60; steps at 0.02 .. 0.10

    // The five frames run one step each: the clock passes 0.02 by 0.033, 0.04 by 0.05, 0.06 by
    // 0.067, 0.08 by 0.083 and reaches 0.10 in the last.
    std::vector<double> stepTimes;
    for (const Reading& r : reader.readings) {
        if (r.where == "Update") {
            EXPECT_FLOAT_EQ(r.deltaTime, 1.0 / 60.0);
            continue;
        }
        EXPECT_FLOAT_EQ(r.deltaTime, kStep) << r.where;
        if (r.where == "FixedUpdate") stepTimes.push_back(r.time);
    }
    ASSERT_EQ(stepTimes.size(), 5u);
    for (std::size_t i = 0; i < stepTimes.size(); ++i) EXPECT_NEAR(stepTimes[i], kStep * double(i + 1), 1e-6);
    // The hook and the routine of a step see the same time as its FixedUpdate.
    for (std::size_t i = 0; i + 2 < reader.readings.size(); ++i) {
        // The readings of a step lie side by side, so the two after a FixedUpdate must be the hook
        // and the routine. The loop bound on `i + 2` keeps both lookups inside the list and holds
        // for an empty one as well.
        if (reader.readings[i].where != "FixedUpdate") continue;
        EXPECT_EQ(reader.readings[i + 1].where, "hook");
        EXPECT_EQ(reader.readings[i + 2].where, "WaitFixedStep");
        EXPECT_FLOAT_EQ(reader.readings[i + 1].time, reader.readings[i].time);
        EXPECT_FLOAT_EQ(reader.readings[i + 2].time, reader.readings[i].time);
    }
    EXPECT_NEAR(engine::Time::time(), 6.0 / 60.0, 1e-6);  // outside the steps: the frame again
}

TEST(FixedStepTime, StepsOfOneLongFrameEachHaveTheirOwnTime) {
    TestWorld world;
    auto& reader = engine::GameObject::Create("reader").AddComponent<TimeReader>();
    world.engine().Tick(kStep);  // starts the reader, one step before it joins
    reader.readings.clear();
    // The clock stands at 0.02 here. One frame of 0.06 s runs three steps, which report 0.04, 0.06
    // and 0.08 instead of sharing the time of the frame.
    world.engine().Tick(3 * kStep);
    std::vector<double> times;
    for (const Reading& r : reader.readings) {
        if (r.where == "FixedUpdate") times.push_back(r.time);
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 2 * kStep, 1e-6);
    EXPECT_NEAR(times[1], 3 * kStep, 1e-6);
    EXPECT_NEAR(times[2], 4 * kStep, 1e-6);
}

// Where FramePhases writes. It must point at a live list while such a component or the test's hook
// runs, since Note does not check it.
std::vector<std::string>* frameJournal = nullptr;

/// Notes each hook and each kind of wait in the frame, to show where it falls.
struct FramePhases : engine::Component {
    // Static, so the test's captureless hook can use it too. The frame number tells the same phase
    // of two frames apart, as in `Update@1` and `Update@2`.
    static void Note(const std::string& what) {
        frameJournal->push_back(what + "@" + std::to_string(engine::Time::frameCount()));
    }
    void Start() override {
        Note("Start");
        // The routines begin after the fixed step of frame 1 and before its end. The end-of-frame
        // wait therefore completes in frame 1 already, while the other two first complete in frame
        // 2.
        StartRoutine("fixed", Loop<engine::WaitFixedStep>("WaitFixedStep"));
        StartRoutine("frame", Loop<engine::WaitFrame>("WaitFrame"));
        StartRoutine("end", Loop<engine::WaitEndOfFrame>("WaitEndOfFrame"));
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    template <class Wait>
    engine::Routine Loop(std::string name) {
        for (;;) {
            co_await Wait{};
            Note(name);
        }
    }
};

TEST(FrameOrder, FixedStepsComeFirstThenStartUpdateRoutinesLateAndEndOfFrame) {
    TestWorld world;
    std::vector<std::string> journal;
    frameJournal = &journal;
    engine::GameObject::Create("phases").AddComponent<FramePhases>();
    auto hook = world.engine().AddFixedStepHook([](double) { FramePhases::Note("hook"); });
    // The component has not started when frame 1 runs its step, so only the hook notes that one.
    world.engine().Tick(kStep);
    world.engine().Tick(kStep);
    // `journal` is declared after `world` and so destroyed before it; clearing the pointer keeps
    // it from outliving the list.
    frameJournal = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "hook@1", "Start@1", "Update@1", "LateUpdate@1", "WaitEndOfFrame@1",
                           "FixedUpdate@2", "hook@2", "WaitFixedStep@2", "Update@2", "WaitFrame@2", "LateUpdate@2",
                           "WaitEndOfFrame@2"}));
}

struct FixedCounter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// One frame length with the steps it should produce, counting the 1/60 s left from the frame
// before. For 0.3 s that is 0.3167 / 0.02, so 15 steps and 0.0167 s over; the next 1/60 s brings
// 0.0333 and one more step. With a cap of 1 s, a 10 s frame counts as 1.0167 and gives 50.
struct HitchCase {
    const char* name;
    double maximumDeltaTime;  // 0: the engine's default
    double frame;
    int stepsInFrame;
    int stepsInNextFrame;  // a 60 fps frame after it
};

// GoogleTest finds this by its name and argument type and prints the parameter with it; otherwise
// the struct would show as raw bytes.
void PrintTo(const HitchCase& c, std::ostream* os) { *os << c.name; }

class FixedStepsPerFrame : public ::testing::TestWithParam<HitchCase> {};

TEST_P(FixedStepsPerFrame, AreBoundedByTheMaximumDeltaTime) {
    const HitchCase& c = GetParam();
    TestWorld world;
    auto& counter = engine::GameObject::Create("counter").AddComponent<FixedCounter>();
    world.StepFrame();  // starts the counter; one 60 fps frame runs no step
    ASSERT_EQ(counter.steps, 0);
    // Set after the starting frame, so the cap applies to the long frame and the one after it.
    if (c.maximumDeltaTime > 0) world.engine().SetMaximumDeltaTime(c.maximumDeltaTime);
    const double before = engine::Time::timeAsDouble();
    world.engine().Tick(c.frame);
    EXPECT_EQ(counter.steps, c.stepsInFrame);
    EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble() - before, c.frame);  // game time is not capped
    world.StepFrame();
    // Time cut off by the cap is not made up later: even after 10 s the next frame runs just one
    // step.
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

// A falling ball shows where the physics step ran: FixedUpdate notes its height, the crowd step
// then says whether the ball has moved since, that is whether physics already stepped.
struct FallWatch : engine::Component {
    // Must be set before the component's first fixed step, since the functions below write through
    // it unchecked.
    std::vector<std::string>* journal = nullptr;
    float heightAtFixedUpdate = 0;
    void FixedUpdate() override {
        heightAtFixedUpdate = transform().position().y;
        journal->push_back("FixedUpdate");
    }
    engine::Routine EveryFixedStep() {
        for (;;) {
            co_await engine::WaitFixedStep{};
            journal->push_back("WaitFixedStep");
        }
    }
};

struct CrowdWatch : engine::NavAgent {
    FallWatch* ball = nullptr;
    float StepSpeed() const override { return 0; }
    void BeforeStep(double) override {
        // The ball sinks when physics steps, so a height below the one saved in FixedUpdate means
        // physics has already run in this step. An equal height means the crowd came first.
        const bool fell = ball->transform().position().y < ball->heightAtFixedUpdate;
        ball->journal->push_back(fell ? "crowd after physics" : "crowd before physics");
    }
};

TEST(FixedStepOrder, PhysicsThenTheCrowdWhicheverCameFirstAndAfterASurfaceIsReEnabled) {
    outpost::testing::TestWorldOptions options;
    options.frameSeconds = kStep;  // one step a frame
    TestWorld world(options);
    std::vector<std::string> journal;
    // The navigation surface comes before anything of physics exists.
    engine::NavMeshSurface* surface = nullptr;
    world.Build([&] {
        engine::GameObject::Create("Ground").AddComponent<engine::NavMeshSource>().size = {20, 1, 20};
        surface = &engine::GameObject::Create("Navigation").AddComponent<engine::NavMeshSurface>();
    });
    ASSERT_TRUE(surface->hasNavMesh()) << surface->buildError();
    world.StepFrame();
    auto& ball = engine::GameObject::Create("Ball");
    // Clear of the 20 by 20 ground, so the ball keeps falling while the test runs.
    ball.transform().SetPosition({50, 10, 50});
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::Rigidbody>();
    auto& watch = ball.AddComponent<FallWatch>();
    watch.journal = &journal;
    engine::GameObject::Create("Agent").AddComponent<CrowdWatch>().ball = &watch;
    auto hook = world.engine().AddFixedStepHook([&](double) { journal.push_back("fixed-step hook"); });
    world.StepFrame();
    watch.StartRoutine("steps", watch.EveryFixedStep());

    const std::vector<std::string> oneStep = {"FixedUpdate", "crowd after physics", "fixed-step hook",
                                              "WaitFixedStep"};
    for (const char* when : {"first", "after the surface came back"}) {
        SCOPED_TRACE(when);
        // Also drops what the frame with the surface switched off has written.
        journal.clear();
        world.StepFrame();
        EXPECT_EQ(journal, oneStep);
        // Off for a whole frame and then back on, the surface becomes the last to arrive where it
        // was the first before, so the two rounds cover both orders.
        surface->SetEnabled(false);
        world.StepFrame();
        surface->SetEnabled(true);
    }
}

}  // namespace
