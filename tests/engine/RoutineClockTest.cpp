#include <gtest/gtest.h>

#include <functional>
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

/// Notes its hooks and each routine's wake-up, in the order they happen.
class Waker : public engine::Component {
public:
    std::vector<std::string> events;
    int woke(const std::string& what) const {
        for (const auto& e : events) {
            if (e.starts_with(what + "@")) return std::stoi(e.substr(what.size() + 1));
        }
        return -1;
    }

    template <class Awaitable>
    Routine After(std::string what, Awaitable wait) {
        co_await wait;
        Note(what);
    }

    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
};

struct DriftCase {
    const char* name;
    float driftScale;  // game time runs at this rate for a second of real time...
    float waitScale;   // ...then at this one while both waits run
    int gameFrames;    // frames until WaitSeconds{1} resumes
    int realFrames;    // frames until WaitRealSeconds{1} resumes
};

// Each wait counts from the time on its own clock at the moment it started, however far game and
// real time have drifted apart before then.
TEST(RoutineClocks, WaitsStartedAfterGameAndRealTimeDriftedApartCountFromTheirOwnClock) {
    const DriftCase cases[] = {
        {"after a pause", 0.0f, 1.0f, 60, 60},
        {"after fast play", 2.0f, 1.0f, 60, 60},
        {"after slow play", 0.25f, 1.0f, 60, 60},
        {"after a pause, at half speed", 0.0f, 0.5f, 120, 60},
        {"after fast play, during a pause", 2.0f, 0.0f, -1, 60},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        auto& waker = engine::GameObject::Create("waker").AddComponent<Waker>();
        world.StepFrame();
        engine::Time::SetTimeScale(c.driftScale);
        world.StepFrames(60);
        engine::Time::SetTimeScale(c.waitScale);
        const int started = static_cast<int>(engine::Time::frameCount());
        waker.StartRoutine("game", waker.After("game", engine::WaitSeconds{1}));
        waker.StartRoutine("real", waker.After("real", engine::WaitRealSeconds{1}));
        world.StepFrames(180);
        const int game = waker.woke("game"), real = waker.woke("real");
        EXPECT_EQ(game < 0 ? -1 : game - started, c.gameFrames);
        EXPECT_EQ(real < 0 ? -1 : real - started, c.realFrames);
    }
}

struct OrderCase {
    const char* name;
    std::vector<std::string> registered;  // the order the routines start their waits in
    std::vector<std::string> resumed;     // what the next frame notes, in order
};

// One frame resumes fixed-step waits inside its fixed step, then after Update every frame, seconds,
// real-seconds and until wait that is due in the order they were registered, whatever their kind,
// and end-of-frame waits after LateUpdate.
TEST(RoutineClocks, WaitsOfEveryKindDueInOneFrameResumeInTheFramesOrder) {
    const OrderCase cases[] = {
        {"registered in one order",
         {"EndOfFrame", "Until", "Seconds", "FixedStep", "RealSeconds", "Frame"},
         {"FixedUpdate", "FixedStep", "Update", "Until", "Seconds", "RealSeconds", "Frame", "LateUpdate", "EndOfFrame"}},
        {"registered in the reverse order",
         {"Frame", "RealSeconds", "FixedStep", "Seconds", "Until", "EndOfFrame"},
         {"FixedUpdate", "FixedStep", "Update", "Frame", "RealSeconds", "Seconds", "Until", "LateUpdate", "EndOfFrame"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        auto& waker = engine::GameObject::Create("waker").AddComponent<Waker>();
        constexpr double kStep = 0.02;  // one fixed step per frame
        world.engine().Tick(kStep);
        for (const std::string& kind : c.registered) {
            if (kind == "Frame") waker.StartRoutine(kind, waker.After(kind, engine::WaitFrame{}));
            if (kind == "Seconds") waker.StartRoutine(kind, waker.After(kind, engine::WaitSeconds{kStep}));
            if (kind == "RealSeconds") waker.StartRoutine(kind, waker.After(kind, engine::WaitRealSeconds{kStep}));
            if (kind == "Until") waker.StartRoutine(kind, waker.After(kind, engine::WaitUntil{[] { return true; }}));
            if (kind == "EndOfFrame") waker.StartRoutine(kind, waker.After(kind, engine::WaitEndOfFrame{}));
            if (kind == "FixedStep") waker.StartRoutine(kind, waker.After(kind, engine::WaitFixedStep{}));
        }
        waker.events.clear();
        world.engine().Tick(kStep);
        std::vector<std::string> expected;
        for (const auto& e : c.resumed) expected.push_back(e + "@2");
        EXPECT_EQ(waker.events, expected);
    }
}

}  // namespace
