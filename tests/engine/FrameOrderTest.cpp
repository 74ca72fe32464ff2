/*
 * Checks the full sequence of one frame and the delivery of an application pause. The first test
 * brings fixed steps, routines, calls from another thread, a destruction and a scene load together
 * in a single frame and compares the whole journal line by line, for frames with no, one and three
 * fixed steps. The second sets up objects in different states, then pauses and resumes the
 * application. Components and callbacks write to one shared journal, which is declared before the
 * world so that it outlives it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Routine;
using outpost::testing::HookRecorder;
using outpost::testing::TestWorld;
using Journal = std::vector<std::string>;

/// Records its hooks and one routine of every kind of wait.
class Veteran : public HookRecorder {
public:
    using HookRecorder::HookRecorder;

    // Every wait can end within the coming frame: the delays are 0 and the condition is true. The
    // frame, seconds, real and until waits are expected back in the order they are started here.
    void StartEveryRoutine() {
        StartRoutine("fixed", EveryFixedStep());
        StartRoutine("frame", Once(engine::WaitFrame{}, "WaitFrame"));
        StartRoutine("seconds", Once(engine::WaitSeconds{0}, "WaitSeconds"));
        StartRoutine("real", Once(engine::WaitRealSeconds{0}, "WaitRealSeconds"));
        StartRoutine("until", Once(engine::WaitUntil{[] { return true; }}, "WaitUntil"));
        StartRoutine("end", Once(engine::WaitEndOfFrame{}, "WaitEndOfFrame"));
    }

private:
    // Loops because a frame can hold several steps, whereas the waits given to Once are noted a
    // single time.
    Routine EveryFixedStep() {
        for (;;) {
            co_await engine::WaitFixedStep{};
            Note("WaitFixedStep");
        }
    }
    // The wait is taken by value, so it lives in the coroutine until it is moved into co_await.
    // name is a plain pointer and has to refer to text that outlives the routine, as the literals
    // passed in do.
    template <class Awaitable>
    Routine Once(Awaitable wait, const char* name) {
        co_await std::move(wait);
        Note(name);
    }
};

struct StepsCase {
    const char* name;
    double frame;  // the engine's fixed step is 0.02 s
    int steps;
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class FrameOrder : public ::testing::TestWithParam<StepsCase> {};

TEST_P(FrameOrder, EveryHookRoutineCallbackDestructionAndLoadRunsInItsPlaceInOneFrame) {
    const StepsCase& c = GetParam();
    Journal journal;  // outlives the world, whose shutdown still writes to it
    TestWorld world;
    engine::Engine& engine = world.engine();
    auto note = [&journal](std::string_view what) {
        journal.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount()));
    };
    auto& veteran = GameObject::Create("veteran").AddComponent<Veteran>(journal, "veteran");
    // Keeps the veteran through the load, so no OnDisable or OnDestroy of it is expected.
    engine::DontDestroyOnLoad(veteran.gameObject());
    veteran.RegisterMessageHandler("Ping", [&](const std::string&) { note("message"); });
    auto& doomed = GameObject::Create("doomed").AddComponent<HookRecorder>(journal, "doomed");
    auto hook = engine.AddFixedStepHook([&](double) { note("fixed-step hook"); });
    engine.scenes().RegisterScene("Next", [&](engine::Scene&) { note("scene built"); });
    auto loaded =
        engine.scenes().sceneLoaded().Subscribe([&](engine::Scene&, engine::LoadSceneMode) { note("scene loaded"); });
    engine.Tick(0);  // frame 1: no fixed step, both start
    ASSERT_EQ(engine::Time::frameCount(), 1u);

    // Frame 2 gets a newcomer, a routine of every kind, a call and a message from another thread,
    // a destruction and a scene load.
    GameObject::Create("newcomer").AddComponent<HookRecorder>(journal, "newcomer");
    // Started between the frames, so the fixed-step routine is already waiting when the first step
    // of frame 2 runs.
    veteran.StartEveryRoutine();
    // Joined at once, so both requests are waiting before frame 2 begins. They are expected in the
    // order they were sent, after the end-of-frame wait, and the posted call on the main thread.
    std::thread([&] {
        engine.Post([&] { note(engine.IsMainThread() ? "posted" : "posted off the main thread"); });
        engine.SendMessage("veteran", "Ping");
    }).join();
    // Takes effect late in the frame: doomed still gets its FixedUpdate, Update and LateUpdate and
    // is destroyed only after the message has been handled.
    engine::Destroy(doomed.gameObject());
    engine.scenes().LoadScene("Next");
    // Drops the lines of frame 1 and of the setup, so the comparison covers frame 2 alone.
    journal.clear();
    engine.Tick(c.frame);

    Journal expected;
    // The four lines repeat as a group, one full round per step and not hook by hook. The newcomer
    // is absent because its Start comes after the steps.
    for (int step = 0; step < c.steps; ++step) {
        for (const char* line : {"veteran.FixedUpdate@2", "doomed.FixedUpdate@2", "fixed-step hook@2",
                                 "veteran.WaitFixedStep@2"}) {
            expected.emplace_back(line);
        }
    }
    // The newcomer belongs to the scene being replaced, so it is torn down before the next scene
    // is built.
    for (const char* line :
         {"newcomer.Start@2", "veteran.Update@2", "doomed.Update@2", "newcomer.Update@2", "veteran.WaitFrame@2",
          "veteran.WaitSeconds@2", "veteran.WaitRealSeconds@2", "veteran.WaitUntil@2", "veteran.LateUpdate@2",
          "doomed.LateUpdate@2", "newcomer.LateUpdate@2", "veteran.WaitEndOfFrame@2", "posted@2", "message@2",
          "doomed.OnDisable@2", "doomed.OnDestroy@2", "newcomer.OnDisable@2", "newcomer.OnDestroy@2",
          "scene built@2", "scene loaded@2"}) {
        expected.emplace_back(line);
    }
    EXPECT_EQ(journal, expected);
}

// Frame 1 had length 0 and left nothing over, so 0.07 s gives three steps of 0.02 s with 0.01 s
// remaining. No length is a multiple of the step, which keeps rounding from deciding the count.
INSTANTIATE_TEST_SUITE_P(FixedSteps, FrameOrder,
                         ::testing::Values(StepsCase{"NoFixedStep", 0.01, 0}, StepsCase{"OneFixedStep", 0.03, 1},
                                           StepsCase{"ThreeFixedSteps", 0.07, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ApplicationPause, ReachesEveryActiveEnabledComponentSurvivorsFirstParentsFirst) {
    Journal journal;
    TestWorld world;
    // Recorders made with false as the last argument are expected to write their lines without the
    // "@frame" ending.
    auto recorded = [&journal](const std::string& name, GameObject* parent = nullptr) -> HookRecorder& {
        return GameObject::Create(name, parent).AddComponent<HookRecorder>(journal, name, false);
    };
    auto& root = recorded("root");
    recorded("child", &root.gameObject());
    recorded("disabled").SetEnabled(false);
    recorded("inactive").gameObject().SetActive(false);
    auto& hider = recorded("hider");
    auto& hidden = recorded("hidden");  // disabled by the one before it, in the middle of the delivery
    // The prefix fits both the (true) and the (false) call. hider's own line is written before
    // this runs, so hidden gets its OnDisable right after it and then no pause call.
    hider.onHook = [&hidden](std::string_view hook) {
        if (hook.starts_with("OnApplicationPause")) hidden.SetEnabled(false);
    };
    // Created after the scene's other objects, yet expected first because survivors are served
    // before the scene.
    auto& survivor = recorded("survivor");
    engine::DontDestroyOnLoad(survivor.gameObject());
    world.StepFrame();
    recorded("fresh");  // enabled, not started yet

    journal.clear();
    world.engine().SetApplicationPaused(true);
    EXPECT_EQ(journal, (Journal{"survivor.OnApplicationPause(true)", "root.OnApplicationPause(true)",
                                "child.OnApplicationPause(true)", "hider.OnApplicationPause(true)", "hidden.OnDisable",
                                "fresh.OnApplicationPause(true)"}));
    // Enabled again so that the resume also meets a component being disabled in mid-delivery.
    // Whatever this writes is cleared before the comparison.
    hidden.SetEnabled(true);
    journal.clear();
    world.engine().SetApplicationPaused(false);
    EXPECT_EQ(journal, (Journal{"survivor.OnApplicationPause(false)", "root.OnApplicationPause(false)",
                                "child.OnApplicationPause(false)", "hider.OnApplicationPause(false)",
                                "hidden.OnDisable", "fresh.OnApplicationPause(false)"}));
}

}  // namespace
