#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Routine;
using outpost::testing::TestWorld;

constexpr double kStep = 0.02;  // one frame is one fixed step, so FixedUpdate runs every frame

/// Where, inside a frame, the routine under test is started.
enum class From { Start, FixedUpdate, Update, LateUpdate, FrameRoutine, FixedStepRoutine, SecondsRoutine };
/// What it waits for, each of which is over by the next frame.
enum class Wait { Frame, ZeroSeconds, ZeroRealSeconds, UntilTrue };

/// Notes its hooks and probe steps with their frame; a lead-in routine waits once, then probes.
class Probing : public engine::Component {
public:
    std::vector<std::string> events;

protected:
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
    /// Notes "waits", waits as the case says, notes "resumed".
    virtual Routine Probed() = 0;
    // Waiting inline, as a routine resumed in the middle of the frame does.
    template <class Awaitable>
    Routine After(Awaitable first) {
        co_await first;
        co_await Probed();
    }
};

/// Starts the routine under test once, at the first chance the place its case names gives.
class Prober : public Probing {
public:
    Prober(From from, Wait wait) : from_(from), wait_(wait) {}

    void Start() override {
        if (from_ == From::Start) Probe();
        if (from_ == From::FrameRoutine) StartRoutine("lead-in", After(engine::WaitFrame{}));
        if (from_ == From::FixedStepRoutine) StartRoutine("lead-in", After(engine::WaitFixedStep{}));
        if (from_ == From::SecondsRoutine) StartRoutine("lead-in", After(engine::WaitSeconds{0}));
    }
    void FixedUpdate() override {
        if (from_ == From::FixedUpdate) Probe();
    }
    void Update() override {
        Note("Update");
        if (from_ == From::Update) Probe();
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (from_ == From::LateUpdate) Probe();
    }

private:
    void Probe() {
        if (!std::exchange(probed_, true)) StartRoutine("probe", Probed());
    }

    Routine Probed() override {
        Note("waits");
        switch (wait_) {
            case Wait::Frame: co_await engine::WaitFrame{}; break;
            case Wait::ZeroSeconds: co_await engine::WaitSeconds{0}; break;
            case Wait::ZeroRealSeconds: co_await engine::WaitRealSeconds{0}; break;
            case Wait::UntilTrue: co_await engine::WaitUntil{[] { return true; }}; break;
        }
        Note("resumed");
    }

    From from_;
    Wait wait_;
    bool probed_ = false;
};

const char* Name(From from) {
    switch (from) {
        case From::Start: return "Start";
        case From::FixedUpdate: return "FixedUpdate";
        case From::Update: return "Update";
        case From::LateUpdate: return "LateUpdate";
        case From::FrameRoutine: return "FrameRoutine";
        case From::FixedStepRoutine: return "FixedStepRoutine";
        case From::SecondsRoutine: return "SecondsRoutine";
    }
    return "?";
}

const char* Name(Wait wait) {
    switch (wait) {
        case Wait::Frame: return "WaitFrame";
        case Wait::ZeroSeconds: return "WaitSecondsZero";
        case Wait::ZeroRealSeconds: return "WaitRealSecondsZero";
        case Wait::UntilTrue: return "WaitUntilTrue";
    }
    return "?";
}

/// The names noted in frame `n`, in order.
std::vector<std::string> InFrame(const std::vector<std::string>& events, int n) {
    const std::string at = "@" + std::to_string(n);
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.ends_with(at)) out.push_back(e.substr(0, e.size() - at.size()));
    }
    return out;
}

void PrintTo(From from, std::ostream* os) { *os << Name(from); }
void PrintTo(Wait wait, std::ostream* os) { *os << Name(wait); }

class WaitStartedInsideAFrame : public ::testing::TestWithParam<std::tuple<From, Wait>> {};

TEST_P(WaitStartedInsideAFrame, ResumesInTheNextFrameAfterUpdateNeverInTheSameOne) {
    auto [from, wait] = GetParam();
    TestWorld world;
    world.engine().Tick(kStep);
    // Created between frames 1 and 2, it starts in frame 2 after that frame's fixed step; its first
    // fixed step and the end of every lead-in wait fall in frame 3.
    auto& prober = engine::GameObject::Create("prober").AddComponent<Prober>(from, wait);
    const bool inFrame2 = from == From::Start || from == From::Update || from == From::LateUpdate;
    const int probeFrame = inFrame2 ? 2 : 3;
    for (int i = 0; i < 4; ++i) world.engine().Tick(kStep);

    std::vector<std::string> probing = InFrame(prober.events, probeFrame);
    EXPECT_EQ(std::ranges::count(probing, "waits"), 1) << ::testing::PrintToString(prober.events);
    EXPECT_EQ(std::ranges::count(probing, "resumed"), 0) << ::testing::PrintToString(prober.events);
    EXPECT_EQ(InFrame(prober.events, probeFrame + 1), (std::vector<std::string>{"Update", "resumed", "LateUpdate"}));
    EXPECT_EQ(InFrame(prober.events, probeFrame + 2), (std::vector<std::string>{"Update", "LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, WaitStartedInsideAFrame,
    ::testing::Combine(::testing::Values(From::Start, From::FixedUpdate, From::Update, From::LateUpdate,
                                         From::FrameRoutine, From::FixedStepRoutine, From::SecondsRoutine),
                       ::testing::Values(Wait::Frame, Wait::ZeroSeconds, Wait::ZeroRealSeconds, Wait::UntilTrue)),
    [](const auto& param) {
        return std::string(Name(std::get<0>(param.param))) + "_" + Name(std::get<1>(param.param));
    });

/// Waits for the end of a frame once, from the place its case names: hooks in frame 2, routines
/// after a lead-in wait started in frame 1.
class EndOfFrameProber : public Probing {
public:
    enum class Where { Update, FrameRoutine, LateUpdate, EndOfFrameRoutine, Posted };
    explicit EndOfFrameProber(Where where) : where_(where) {}

    void Start() override {
        if (where_ == Where::FrameRoutine) StartRoutine("lead-in", After(engine::WaitFrame{}));
        if (where_ == Where::EndOfFrameRoutine) StartRoutine("lead-in", After(engine::WaitEndOfFrame{}));
    }
    void Update() override {
        if (where_ == Where::Update && engine::Time::frameCount() == 2) Probe();
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (where_ == Where::LateUpdate && engine::Time::frameCount() == 2) Probe();
    }
    void Probe() { StartRoutine("probe", Probed()); }

private:
    Routine Probed() override {
        Note("waits");
        co_await engine::WaitEndOfFrame{};
        Note("resumed");
    }

    Where where_;
};

TEST(WaitEndOfFrameStartedInsideAFrame, ResumesAfterThisFramesLateUpdateOrTheNextOnesOnceThatEndHasBegun) {
    using Where = EndOfFrameProber::Where;
    struct Case {
        const char* name;
        Where where;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"from Update", Where::Update, {"LateUpdate@1", "waits@2", "LateUpdate@2", "resumed@2", "LateUpdate@3"}},
        {"from a frame routine", Where::FrameRoutine,
         {"LateUpdate@1", "waits@2", "LateUpdate@2", "resumed@2", "LateUpdate@3"}},
        {"from LateUpdate", Where::LateUpdate, {"LateUpdate@1", "LateUpdate@2", "waits@2", "resumed@2", "LateUpdate@3"}},
        {"from an end-of-frame routine", Where::EndOfFrameRoutine,
         {"LateUpdate@1", "waits@1", "LateUpdate@2", "resumed@2", "LateUpdate@3"}},
        {"from a posted call", Where::Posted, {"LateUpdate@1", "LateUpdate@2", "waits@2", "LateUpdate@3", "resumed@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        auto& prober = engine::GameObject::Create("prober").AddComponent<EndOfFrameProber>(c.where);
        world.StepFrame();  // frame 1: starts
        if (c.where == Where::Posted) world.engine().Post([&prober] { prober.Probe(); });
        world.StepFrames(2);
        EXPECT_EQ(prober.events, c.events);
    }
}

}  // namespace
