/*
 * Pins down which hooks a component gets when it is enabled, disabled or destroyed at a given
 * point of a frame. For each pairing of Phase and Action, an Actor or the test itself changes a
 * Target in frame 3 or just before it. Target journals its hooks with frame numbers, and InFrame
 * turns frames 2 to 4 into strings that are compared with the table at the end. Frame 1 comes
 * before any change, so that the target has had its Start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Routine;
using outpost::testing::HookRecorder;
using outpost::testing::TestWorld;
using Journal = std::vector<std::string>;

constexpr double kStep = 0.02;  // one fixed step per frame
// Frame 1 starts the components and frame 2 lets their routines settle into the frame's waits, so
// the third is the first suitable for acting.
constexpr std::uint64_t kActFrame = 3;

/// Where in the frame the target is toggled.
enum class Phase {
    FixedUpdate, FixedStepRoutine, Start, Update, FrameRoutine, LateUpdate, EndOfFrameRoutine, Posted,
    OtherOnDestroy, BetweenFrames
};
enum class Action { Enable, Disable, Destroy };

/// Records its hooks; a routine started in OnEnable notes "tick" once a frame.
class Target : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // The base call journals "OnEnable". The routine is started afresh at each enabling, since
    // disabling ends the old one; the table expects one tick per frame afterwards, not two.
    void OnEnable() override {
        HookRecorder::OnEnable();
        StartRoutine("tick", Ticks());
    }

private:
    Routine Ticks() {
        for (;;) {
            // Waits before the first note, so a target enabled during a frame gets no tick in that
            // frame.
            co_await engine::WaitFrame{};
            Note("tick");
        }
    }
};

/// Runs `act` once, in frame kActFrame, from the place `phase` names. It comes before the target in
/// every hook's list and, from frame 2 on, among the frame's waits too.
class Actor : public engine::Component {
public:
    Actor(Phase phase, std::function<void()> act) : phase_(phase), act_(std::move(act)) {}

    // Runs in frame 1 for most phases. For Phase::Start the component is added after frame 2, so
    // that its Start falls in frame 3.
    void Start() override {
        ActIn(Phase::Start);
        // A routine is started only for the phase that needs it, so the other cases have no
        // additional waits.
        if (phase_ == Phase::FixedStepRoutine) StartRoutine("act", Every(engine::WaitFixedStep{}));
        if (phase_ == Phase::FrameRoutine) StartRoutine("act", Every(engine::WaitFrame{}));
        if (phase_ == Phase::EndOfFrameRoutine) StartRoutine("act", Every(engine::WaitEndOfFrame{}));
    }
    void FixedUpdate() override { ActIn(Phase::FixedUpdate); }
    void Update() override { ActIn(Phase::Update); }
    void LateUpdate() override { ActIn(Phase::LateUpdate); }
    void OnDestroy() override { ActIn(Phase::OtherOnDestroy); }

private:
    template <class Awaitable>
    Routine Every(Awaitable wait) {
        for (;;) {
            // One loop serves three kinds of wait: the type of `wait` decides where in the frame
            // it resumes, and ActIn ignores the rounds outside frame 3.
            co_await wait;
            ActIn(phase_);
        }
    }
    void ActIn(Phase phase) {
        // `done_` is tested and set last, so calls in frames 1 and 2 don't use up the one action.
        // Within frame 3 it stops a hook or routine that comes round again from acting twice.
        if (phase == phase_ && engine::Time::frameCount() == kActFrame && !std::exchange(done_, true)) act_();
    }

    Phase phase_;
    std::function<void()> act_;
    bool done_ = false;
};

// One row of the table: where and how the target is changed, and what it must journal in each
// frame. An empty string means that no hook may come at all.
struct ToggleCase {
    Phase phase;
    Action action;
    // The target's hooks in frames 2 (acting between 2 and 3 only), 3 and 4, space separated.
    const char* frame2;
    const char* frame3;
    const char* frame4;
};

const char* Name(Phase phase) {
    switch (phase) {
        case Phase::FixedUpdate: return "FixedUpdate";
        case Phase::FixedStepRoutine: return "FixedStepRoutine";
        case Phase::Start: return "Start";
        case Phase::Update: return "Update";
        case Phase::FrameRoutine: return "FrameRoutine";
        case Phase::LateUpdate: return "LateUpdate";
        case Phase::EndOfFrameRoutine: return "EndOfFrameRoutine";
        case Phase::Posted: return "Posted";
        case Phase::OtherOnDestroy: return "OtherOnDestroy";
        case Phase::BetweenFrames: return "BetweenFrames";
    }
    // Not reached for the listed values. The result becomes part of a test name, in which
    // GoogleTest accepts letters, digits and underscores.
    return "?";
}

// Past forms, so that a test name reads like "DisabledInUpdate".
const char* Name(Action action) {
    switch (action) {
        case Action::Enable: return "Enabled";
        case Action::Disable: return "Disabled";
        case Action::Destroy: return "Destroyed";
    }
    return "?";
}

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << Name(c.action) << " in " << Name(c.phase); }

/// The target's hooks noted in `frame`, space separated, without the frame.
std::string InFrame(const Journal& journal, std::uint64_t frame) {
    const std::string at = "@" + std::to_string(frame);
    std::ostringstream out;
    for (const auto& line : journal) {
        // The "@" belongs to the suffix, so "@3" doesn't match a line from frame 13.
        if (!line.ends_with(at)) continue;
        // The position is 0 until something has been written, so the result has no leading space.
        if (out.tellp() > 0) out << ' ';
        // "t.OnEnable@3" has 12 characters; less 2 in front and 2 behind, 8 remain: "OnEnable".
        out << line.substr(2, line.size() - 2 - at.size());  // drops "t." and the frame
    }
    return out.str();
}

class ToggledInAPhase : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ToggledInAPhase, GetsExactlyTheHooksTheFrameOrderPromises) {
    const ToggleCase& c = GetParam();
    Journal journal;  // outlives the world
    TestWorld world;
    engine::Engine& engine = world.engine();
    Target* target = nullptr;
    // Captures `target` by reference: it is still null here and is set further down, before the
    // first call.
    auto act = [&] {
        switch (c.action) {
            case Action::Enable: target->SetEnabled(true); break;
            case Action::Disable: target->SetEnabled(false); break;
            // Destroys the component, not its object. The closing hooks follow at the end of the
            // frame, not here.
            case Action::Destroy: engine::Destroy(*target); break;
        }
    };
    // Made before the target, so the actor's turn in a hook comes first: a target disabled in
    // Update gets no Update of its own in that frame.
    auto& actorObject = GameObject::Create("actor");
    if (c.phase != Phase::Start) actorObject.AddComponent<Actor>(c.phase, act);
    target = &GameObject::Create("target").AddComponent<Target>(journal, "t");
    engine.Tick(kStep);  // frame 1: both start
    // Disabled after its Start has run, so the frames compared below hold an OnEnable but no
    // Start.
    if (c.action == Action::Enable) target->SetEnabled(false);
    engine.Tick(kStep);  // frame 2: a frame like any other
    // Drops what frames 1 and 2 journaled. A change made between the frames still carries the
    // number 2, because the count moves on with the next Tick.
    journal.clear();

    switch (c.phase) {
        case Phase::Start: actorObject.AddComponent<Actor>(c.phase, act); break;
        // Runs in frame 3 after LateUpdate, which is why the rows for Posted hold the whole frame
        // before the change.
        case Phase::Posted: engine.Post(act); break;
        // Carried out at the end of frame 3, where Actor::OnDestroy then changes the target.
        case Phase::OtherOnDestroy: engine::Destroy(actorObject); break;
        case Phase::BetweenFrames: act(); break;
        default: break;
    }
    // Frame 3, in which the change takes effect; the Tick after it shows what lasts.
    engine.Tick(kStep);
    engine.Tick(kStep);
    EXPECT_EQ(InFrame(journal, 2), c.frame2);
    EXPECT_EQ(InFrame(journal, 3), c.frame3);
    EXPECT_EQ(InFrame(journal, 4), c.frame4);
}

// A full frame of an enabled target. "tick" comes from the WaitFrame routine, which resumes
// between Update and LateUpdate.
constexpr const char* kFrame = "FixedUpdate Update tick LateUpdate";
// The same for all ten phases: a Destroy cuts no hook short, and one made as late as another
// object's OnDestroy is still carried out within frame 3.
constexpr const char* kClosed = "FixedUpdate Update tick LateUpdate OnDisable OnDestroy";

// A component disabled in a phase gets OnDisable at once and no later hook or routine step; one
// enabled gets OnEnable at once and joins each hook's list from that list's next walk (so not the
// walk it was enabled in); a destroyed one runs the rest of its frame and closes at its end.
INSTANTIATE_TEST_SUITE_P(
    EveryPhase, ToggledInAPhase,
    ::testing::Values(
        ToggleCase{Phase::FixedUpdate, Action::Disable, "", "OnDisable", ""},
        ToggleCase{Phase::FixedStepRoutine, Action::Disable, "", "FixedUpdate OnDisable", ""},
        ToggleCase{Phase::Start, Action::Disable, "", "FixedUpdate OnDisable", ""},
        ToggleCase{Phase::Update, Action::Disable, "", "FixedUpdate OnDisable", ""},
        ToggleCase{Phase::FrameRoutine, Action::Disable, "", "FixedUpdate Update OnDisable", ""},
        ToggleCase{Phase::LateUpdate, Action::Disable, "", "FixedUpdate Update tick OnDisable", ""},
        ToggleCase{Phase::EndOfFrameRoutine, Action::Disable, "", "FixedUpdate Update tick LateUpdate OnDisable", ""},
        ToggleCase{Phase::Posted, Action::Disable, "", "FixedUpdate Update tick LateUpdate OnDisable", ""},
        ToggleCase{Phase::OtherOnDestroy, Action::Disable, "", "FixedUpdate Update tick LateUpdate OnDisable", ""},
        ToggleCase{Phase::BetweenFrames, Action::Disable, "OnDisable", "", ""},

        ToggleCase{Phase::FixedUpdate, Action::Enable, "", "OnEnable Update LateUpdate", kFrame},
        ToggleCase{Phase::FixedStepRoutine, Action::Enable, "", "OnEnable Update LateUpdate", kFrame},
        ToggleCase{Phase::Start, Action::Enable, "", "OnEnable Update LateUpdate", kFrame},
        ToggleCase{Phase::Update, Action::Enable, "", "OnEnable LateUpdate", kFrame},
        ToggleCase{Phase::FrameRoutine, Action::Enable, "", "OnEnable LateUpdate", kFrame},
        ToggleCase{Phase::LateUpdate, Action::Enable, "", "OnEnable", kFrame},
        ToggleCase{Phase::EndOfFrameRoutine, Action::Enable, "", "OnEnable", kFrame},
        ToggleCase{Phase::Posted, Action::Enable, "", "OnEnable", kFrame},
        ToggleCase{Phase::OtherOnDestroy, Action::Enable, "", "OnEnable", kFrame},
        ToggleCase{Phase::BetweenFrames, Action::Enable, "OnEnable", kFrame, kFrame},

        ToggleCase{Phase::FixedUpdate, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::FixedStepRoutine, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::Start, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::Update, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::FrameRoutine, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::LateUpdate, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::EndOfFrameRoutine, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::Posted, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::OtherOnDestroy, Action::Destroy, "", kClosed, ""},
        ToggleCase{Phase::BetweenFrames, Action::Destroy, "", kClosed, ""}),
    [](const auto& param) { return std::string(Name(param.param.action)) + "In" + Name(param.param.phase); });

}  // namespace
