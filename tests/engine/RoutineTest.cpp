/*
 * Runs routines on components in a small test world and compares the steps they record with the
 * frames at which they should happen. A routine runs inside StartRoutine up to its first wait;
 * after that it moves on only when the world is stepped, or ends when it is stopped, its owner is
 * disabled, deactivated or destroyed, or it throws. Many tests step one frame before they start
 * anything, so their expected frame stamps begin at 1. The scheduler's waiting count shows whether
 * a stopped or finished routine left a wait behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Routine;
using outpost::testing::TestWorld;

/// Records the frame at which each step of its routines ran.
class Recorder : public engine::Component {
public:
    std::vector<std::string> events;

    // The stamp is the frame count at the moment of the call, as in "frame0@1", so one string pins
    // both the step and its time.
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }

    // Makes n waits, so "done" comes n frames after the start; with n of 0 it would come at once.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Note("frame" + std::to_string(i));
            co_await engine::WaitFrame{};
        }
        Note("done");
    }
    Routine Seconds(double s) {
        Note("wait");
        co_await engine::WaitSeconds{s};
        Note("woke");
    }
    Routine RealSeconds(double s) {
        co_await engine::WaitRealSeconds{s};
        Note("real");
    }
    // Taking pred by value keeps it in the coroutine's own frame, which outlives the StartRoutine
    // call that made it.
    Routine Until(std::function<bool()> pred) {
        co_await engine::WaitUntil{std::move(pred)};
        Note("until");
    }
    Routine EndOfFrame() {
        co_await engine::WaitEndOfFrame{};
        Note("end");
    }
    Routine Child(int n) {
        Note("child-start");
        for (int i = 0; i < n; ++i) co_await engine::WaitFrame{};
        Note("child-end");
    }
    // Child's waits suspend this routine too; "parent-end" follows in the frame in which Child
    // finishes.
    Routine Parent() {
        Note("parent-start");
        co_await Child(2);
        Note("parent-end");
    }
    // Works only when started under the name "self", since it stops itself by that name.
    Routine StopsItself() {
        Note("before");
        StopRoutine("self");
        co_await engine::WaitFrame{};
        Note("after");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await engine::WaitFrame{};
        }
    }
    // Marks where late updates fall within a frame, so tests can place a resume before or after
    // it.
    void LateUpdate() override { Note("late"); }
};

std::vector<std::string> Steps(const Recorder& rec) {
    std::vector<std::string> out;
    for (auto& e : rec.events) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (e.rfind("late", 0) != 0) out.push_back(e);
    }
    return out;
}

bool Has(const Recorder& rec, const std::string& event) { return std::ranges::find(rec.events, event) != rec.events.end(); }

int CountPrefix(const Recorder& rec, const std::string& prefix) {
    return static_cast<int>(std::ranges::count_if(rec.events, [&](auto& e) { return e.rfind(prefix, 0) == 0; }));
}

struct RoutineTest : ::testing::Test {
    TestWorld world;
    Recorder& rec = engine::GameObject::Create("rec").AddComponent<Recorder>();
};

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    world.StepFrame();  // frame 1
    rec.StartRoutine("frames", rec.Frames(3));
    world.StepFrames(3);
    EXPECT_EQ(Steps(rec), (std::vector<std::string>{"frame0@1", "frame1@2", "frame2@3", "done@4"}));
}

TEST_F(RoutineTest, FrameWaitsResumeBeforeLateUpdate) {
    world.StepFrame();
    rec.StartRoutine("frames", rec.Frames(1));
    // Drops "frame0@1", recorded during the start, and the late mark of the first frame.
    rec.events.clear();
    world.StepFrame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"done@2", "late@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    world.StepFrame();
    rec.events.clear();
    rec.StartRoutine("end", rec.EndOfFrame());
    world.StepFrame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"late@2", "end@2"}));
}

struct SecondsCase {
    double wait;
    int framesUntilWake;  // at 60 frames per second
};

// GoogleTest finds this overload by argument type and shows the wait in seconds instead of the raw
// bytes of the struct.
void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.wait; }

class WaitSecondsTiming : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(WaitSecondsTiming, WakesOnFirstFrameAtWhichTheTimeHasPassed) {
    TestWorld world;
    auto& rec = engine::GameObject::Create("rec").AddComponent<Recorder>();
    world.StepFrame();
    rec.StartRoutine("s", rec.Seconds(GetParam().wait));
    int frames = 0;
    // The cap ends the loop if the routine never wakes; it lies well above the longest case, 1800
    // frames.
    while (CountPrefix(rec, "woke") == 0 && frames < 10000) {
        world.StepFrame();
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesUntilWake);
}

// A wait of 0 still costs one frame. 0.51 s is 30.6 frames, so it wakes on the 31st, while whole
// multiples such as 30 s must land on frame 1800 exactly, without rounding pushing them one later.
INSTANTIATE_TEST_SUITE_P(Frames, WaitSecondsTiming,
                         ::testing::Values(SecondsCase{0.0, 1}, SecondsCase{1.0 / 60.0, 1}, SecondsCase{0.5, 30},
                                           SecondsCase{1.0, 60}, SecondsCase{30.0, 1800}, SecondsCase{0.51, 31}));

TEST_F(RoutineTest, TimeScaleStretchesGameSecondsButNotRealSeconds) {
    world.StepFrame();
    // At half speed a game second takes 120 frames instead of 60. Both waits start in frame 1, so
    // the real one ends at 61 and the game one at 121.
    engine::Time::SetTimeScale(0.5f);
    rec.StartRoutine("s", rec.Seconds(1.0));
    rec.StartRoutine("r", rec.RealSeconds(1.0));
    world.StepFrames(60);
    EXPECT_TRUE(Has(rec, "real@61"));
    EXPECT_EQ(CountPrefix(rec, "woke"), 0);
    world.StepFrames(60);
    EXPECT_TRUE(Has(rec, "woke@121"));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAfterUpdate) {
    bool flag = false;
    world.StepFrame();
    rec.StartRoutine("u", rec.Until([&] { return flag; }));
    // These are frames 2 to 6, each with the flag still false; the next one, frame 7, is the first
    // that can wake the routine.
    world.StepFrames(5);
    flag = true;
    world.StepFrame();
    EXPECT_TRUE(Has(rec, "until@7"));
    EXPECT_EQ(CountPrefix(rec, "until"), 1);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideTheCallerAndReturnsToIt) {
    world.StepFrame();
    rec.StartRoutine("p", rec.Parent());
    world.StepFrames(3);
    EXPECT_EQ(Steps(rec), (std::vector<std::string>{"parent-start@1", "child-start@1", "child-end@3", "parent-end@3"}));
}

TEST_F(RoutineTest, StopByNameEndsTheWholeChainAndOnlyThatName) {
    world.StepFrame();
    rec.StartRoutine("p", rec.Parent());
    rec.StartRoutine("f", rec.Forever());
    // Parent is suspended inside Child here, so the stop has to end the nested routine as well as
    // the outer one.
    rec.StopRoutine("p");
    EXPECT_FALSE(rec.IsRoutineRunning("p"));
    EXPECT_TRUE(rec.IsRoutineRunning("f"));
    // Removes what both routines recorded as they started, including the first tick, so the four
    // ticks counted below come from the four frames.
    rec.events.clear();
    world.StepFrames(4);
    EXPECT_EQ(CountPrefix(rec, "parent") + CountPrefix(rec, "child"), 0);
    EXPECT_EQ(CountPrefix(rec, "tick"), 4);
}

TEST_F(RoutineTest, StoppingItselfWhileRunningEndsAtItsNextWait) {
    world.StepFrame();
    // The stop comes while the routine's own code is running, so it carries on to the co_await and
    // is never resumed from there.
    rec.StartRoutine("self", rec.StopsItself());
    world.StepFrames(3);
    EXPECT_TRUE(Has(rec, "before@1"));
    EXPECT_EQ(CountPrefix(rec, "after"), 0);
    EXPECT_FALSE(rec.IsRoutineRunning("self"));
}

TEST_F(RoutineTest, DisablingOrDeactivatingStopsRoutines) {
    world.StepFrame();
    rec.StartRoutine("f", rec.Forever());
    rec.SetEnabled(false);
    EXPECT_FALSE(rec.IsRoutineRunning("f"));
    rec.SetEnabled(true);
    // The routine has to be running again, or the check after deactivating would pass without
    // testing anything.
    rec.StartRoutine("f", rec.Forever());
    rec.gameObject().SetActive(false);
    EXPECT_FALSE(rec.IsRoutineRunning("f"));
    rec.events.clear();
    world.StepFrames(2);
    EXPECT_EQ(CountPrefix(rec, "tick"), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
    rec.gameObject().SetActive(false);
    // The Routine object is made before StartRoutine is called, so an empty event list also shows
    // that a coroutine body does not begin until it is started.
    rec.StartRoutine("f", rec.Forever());
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(world.Logged("Coroutine 'f' couldn't be started because the game object 'rec' is inactive!"));
}

TEST_F(RoutineTest, DestroyedOwnerLeavesNoWaiterThatResumes) {
    world.StepFrame();
    rec.StartRoutine("s", rec.Seconds(1.0));
    engine::Destroy(rec.gameObject());
    // 120 frames is twice the one-second wait, so the moment it would have come due is well past.
    world.StepFrames(120);  // a resumed frame would touch freed memory (the sanitizers catch it)
    EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
}

TEST_F(RoutineTest, StartedAndStoppedInALoopLeavesNoWaiterBehind) {
    struct Case {
        const char* name;
        // A function rather than a Routine, because each pass of the loop needs a fresh coroutine.
        std::function<Routine()> make;
    };
    const Case cases[] = {
        {"seconds", [&] { return rec.Seconds(3600); }},
        {"real seconds", [&] { return rec.RealSeconds(3600); }},
        {"until", [&] { return rec.Until([] { return false; }); }},
        {"frame", [&] { return rec.Frames(1000); }},
    };
    world.StepFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 1000; ++i) {
            rec.StartRoutine("loop", c.make());
            rec.StopRoutine("loop");
        }
        // No frame has been stepped since the starts, so the waits must be gone through
        // StopRoutine itself, not through a later sweep.
        EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
    }
}

/// A hundred waits that stay, each registered among ten that are stopped at once.
struct AmongStopped : RoutineTest {
    struct Waiter : engine::Component {
        std::vector<int> woke;
        Routine Wait(int id, double s) {
            co_await engine::WaitSeconds{s};
            woke.push_back(id);
        }
    };
    Waiter& w = engine::GameObject::Create("w").AddComponent<Waiter>();
    AmongStopped() {
        world.StepFrame();
        for (int i = 0; i < 100; ++i) {
            // Delays run from 10 s for id 0 down to 0.1 s for id 99, so the wake order is the
            // reverse of the registration order. The hundred share one name, and starting another
            // does not end those already running.
            w.StartRoutine("stays", w.Wait(i, 0.1 * (100 - i)));  // due last first
            for (int k = 0; k < 10; ++k) {
                // An id of -1 would show up in woke if a stopped wait ever resumed.
                w.StartRoutine("stopped", w.Wait(-1, 0.05 * k));
                w.StopRoutine("stopped");
            }
        }
    }
};

TEST_F(AmongStopped, WaitsThatStayWakeInTheirOrder) {
    // Just past the longest delay of 10 s, so each wait that stays has come due.
    world.StepSeconds(10.1);
    std::vector<int> expected;
    for (int i = 99; i >= 0; --i) expected.push_back(i);
    EXPECT_EQ(w.woke, expected);
    EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
}

TEST_F(AmongStopped, StoppingTheWaitsThatStayLeavesNoWaiter) {
    // One call ends the whole hundred, as they all run under this name.
    w.StopRoutine("stays");
    EXPECT_EQ(world.engine().routines().waitingCount(), 0u);
    world.StepSeconds(10.1);
    EXPECT_TRUE(w.woke.empty());
}

/// Throws from a routine at a chosen point, with a second routine and its late hook to show
/// the frame going on.
struct Thrower : engine::Component {
    enum class Where { AtOnce, AfterAWait, InANestedRoutine };
    std::vector<std::string> events;

    // AtOnce throws inside StartRoutine, AfterAWait when the scheduler resumes it a frame later.
    // In the nested case Child throws, and the exception should pass out through the co_await;
    // "after the throw" is recorded only if it gets lost on the way.
    Routine Throw(Where where) {
        if (where == Where::InANestedRoutine) co_await Child();
        if (where == Where::AfterAWait) co_await engine::WaitFrame{};
        if (where != Where::InANestedRoutine) throw std::runtime_error("boom");
        events.push_back("after the throw");
    }
    Routine Child() {
        co_await engine::WaitFrame{};
        throw std::runtime_error("boom");
    }
    // Waits before its first record, so it adds nothing in the frame it starts and one entry in
    // each later frame.
    Routine Other() {
        for (;;) {
            co_await engine::WaitFrame{};
            events.push_back("other");
        }
    }
    void LateUpdate() override { events.push_back("late"); }
};

TEST(ThrowingRoutine, IsLoggedAndEndsWhileTheFrameAndOtherRoutinesGoOn) {
    for (auto where : {Thrower::Where::AtOnce, Thrower::Where::AfterAWait, Thrower::Where::InANestedRoutine}) {
        SCOPED_TRACE(static_cast<int>(where));
        TestWorld world;
        auto& t = engine::GameObject::Create("t").AddComponent<Thrower>();
        world.StepFrame();
        t.StartRoutine("other", t.Other());
        t.StartRoutine("boom", t.Throw(where));
        t.events.clear();
        world.StepFrames(2);
        EXPECT_TRUE(world.Logged("Routine boom threw: boom"));
        EXPECT_FALSE(t.IsRoutineRunning("boom"));
        EXPECT_TRUE(t.IsRoutineRunning("other"));
        // Two full frames, each with the other routine before the late update, although the throw
        // falls in the start or in the first of them.
        EXPECT_EQ(t.events, (std::vector<std::string>{"other", "late", "other", "late"}));
        EXPECT_EQ(world.engine().routines().waitingCount(), 1u);  // only the other routine's
    }
}

TEST_F(RoutineTest, TenThousandTimedWaitsWakeInRegistrationOrder) {
    world.StepFrame();
    std::vector<int> order;
    struct Waiter : engine::Component {
        // A struct declared inside a function cannot use that function's local variables, so the
        // list is reached through a pointer, set before the first routine starts.
        std::vector<int>* out = nullptr;
        Routine Wait(int id, double s) {
            co_await engine::WaitSeconds{s};
            out->push_back(id);
        }
    };
    auto& w = engine::GameObject::Create("w").AddComponent<Waiter>();
    w.out = &order;
    // Even ids wait 0.5 s, or 30 frames, and odd ids 1 s, or 60 frames, so two groups of 5000 come
    // due, each in a single frame.
    for (int i = 0; i < 10000; ++i) w.StartRoutine("w", w.Wait(i, i % 2 ? 1.0 : 0.5));
    world.StepFrames(29);
    EXPECT_TRUE(order.empty());
    world.StepFrame();
    ASSERT_EQ(order.size(), 5000u);
    world.StepFrames(30);
    ASSERT_EQ(order.size(), 10000u);
    // Within the first group the ids must rise as registered: 0, 2, 4 and so on. The second group
    // then opens with id 1, at index 5000.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.begin() + 5000));
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order[5000], 1);
}

}  // namespace
