/*
 * Pins down when a component may start a routine: from its waking hooks and from Start it runs,
 * from OnDisable or while disabled it is refused with a warning. The parameterised test starts one
 * counting routine from a different hook in each case, then reads the tick count and the log. The
 * second test makes the refused call directly and shows that enabling the component afterwards
 * does not bring the routine back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Routine;
using outpost::testing::TestWorld;

enum class Hook { Awake, OnEnable, Start, OnDisable };

/// Starts its counting routine from one chosen hook.
struct Starter : engine::Component {
    explicit Starter(Hook hook) : startIn(hook) {}
    Hook startIn;
    int ticks = 0;

    Routine Count() {
        for (;;) {
            ++ticks;
            co_await engine::WaitFrame{};
        }
    }
    void StartFrom(Hook hook) {
        if (hook == startIn) StartRoutine("Count", Count());
    }
    void Awake() override { StartFrom(Hook::Awake); }
    void OnEnable() override { StartFrom(Hook::OnEnable); }
    void Start() override { StartFrom(Hook::Start); }
    void OnDisable() override { StartFrom(Hook::OnDisable); }
};

struct HookCase {
    const char* name;
    Hook hook;
    bool runs;
};

// GoogleTest finds this through argument-dependent lookup, so a failure shows the hook's name and
// not the raw bytes of the struct.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class StartRoutineFromHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(StartRoutineFromHook, RunsOnlyWhileTheComponentIsEnabled) {
    TestWorld world;
    auto& s = engine::GameObject::Create("starter").AddComponent<Starter>(GetParam().hook);
    world.StepFrames(2);
    s.SetEnabled(false);  // OnDisable
    world.StepFrames(2);
    EXPECT_EQ(s.IsRoutineRunning("Count"), false);
    // In the OnDisable case the start comes after the first two frames and is refused, so ticks is
    // still 0.
    EXPECT_EQ(s.ticks > 0, GetParam().runs);
    EXPECT_EQ(world.Logged("Coroutine 'Count' couldn't be started because its component on the game object "
                           "'starter' is disabled!"),
              !GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Hooks, StartRoutineFromHook,
                         ::testing::Values(HookCase{"Awake", Hook::Awake, true},
                                           HookCase{"OnEnable", Hook::OnEnable, true},
                                           HookCase{"Start", Hook::Start, true},
                                           HookCase{"OnDisable", Hook::OnDisable, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StartRoutine, OnADisabledComponentWarnsAndRunsNothingUntilStartedAgainWhenEnabled) {
    TestWorld world;
    auto& s = engine::GameObject::Create("starter").AddComponent<Starter>(Hook::Awake);
    world.StepFrame();
    s.StopAllRoutines();
    // Clears what the routine from Awake counted, so later ticks can only come from the two starts
    // below.
    s.ticks = 0;
    s.SetEnabled(false);
    std::vector<engine::LogType> types;
    auto listening = engine::Debug::Listen([&](engine::LogType type, std::string_view, const engine::Object*) {
        types.push_back(type);
    });
    s.StartRoutine("Count", s.Count());
    EXPECT_EQ(types, std::vector<engine::LogType>{engine::LogType::Warning});
    s.SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(s.ticks, 0);
    s.StartRoutine("Count", s.Count());
    world.StepFrames(2);
    // The routine counts before its first wait, so there is one tick at the start and one in each
    // of the two frames: 1 + 2 = 3.
    EXPECT_EQ(s.ticks, 3);
}

}  // namespace
