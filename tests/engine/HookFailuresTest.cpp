#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::testing::HookRecorder;
using outpost::testing::TestWorld;
using outpost::testing::TestWorldOptions;
using Lines = std::vector<std::string>;

Lines Failures(const TestWorld& world) {
    Lines out;
    for (const std::string& line : world.log()) {
        if (line.find(" threw: ") != std::string::npos) out.push_back(line);
    }
    return out;
}

struct Life {
    Lines journal;
    Lines failures;
};

/// Two recorders live through frames with fixed steps, a pause, their destruction and one more
/// frame; the first one throws from `failing` every time it gets that hook (after noting it).
Life Live(std::string_view failing) {
    Life life;
    TestWorldOptions options;
    options.frameSeconds = 0.02;  // one fixed step a frame
    TestWorld world(options);
    std::vector<engine::Handle<GameObject>> objects;
    world.Build([&] {
        for (const char* label : {"first", "second"}) {
            auto& recorder = GameObject::Create(label).AddComponent<HookRecorder>(life.journal, label);
            if (objects.empty()) {
                recorder.onHook = [failing](std::string_view hook) {
                    if (hook == failing) throw std::runtime_error(std::string(hook) + " failed");
                };
            }
            objects.emplace_back(recorder.gameObject());
        }
    });
    world.StepFrames(3);
    world.engine().SetApplicationPaused(true);
    world.engine().SetApplicationPaused(false);
    for (auto& object : objects) engine::Destroy(*object);
    world.StepFrame();
    world.StepFrame();  // a frame after it all runs as any other
    EXPECT_FALSE(world.engine().inFrame());
    life.failures = Failures(world);
    return life;
}

class ThrowingHook : public ::testing::TestWithParam<const char*> {};

TEST_P(ThrowingHook, IsLoggedOnceAndChangesNothingElse) {
    const std::string hook = GetParam();
    const Life calm = Live("");
    const Life failing = Live(hook);
    // Everything still happens in its place: the rest of the hook's list, the frame, the next ones.
    EXPECT_EQ(failing.journal, calm.journal);
    EXPECT_TRUE(std::ranges::any_of(calm.journal, [&](const std::string& line) {
        return line.starts_with("second." + hook + "@");
    })) << "the life never reaches " << hook;
    const std::string name = hook.substr(0, hook.find('('));  // OnApplicationPause(true): the hook's name
    EXPECT_EQ(failing.failures,
              Lines{name + " of outpost::testing::HookRecorder on 'first' threw: " + hook + " failed"});
}

INSTANTIATE_TEST_SUITE_P(EveryHook, ThrowingHook,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                           "OnApplicationPause(true)", "OnDisable", "OnDestroy"),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                             return name;
                         });

/// Throws from Update with whatever message it is given.
struct Failing : engine::Component {
    std::string message = "first";
    void Update() override { throw std::runtime_error(message); }
};

TEST(HookFailure, IsLoggedAgainOnlyWhenItsMessageChangesOrAnotherComponentFails) {
    TestWorld world;
    auto& a = GameObject::Create("a").AddComponent<Failing>();
    world.StepFrames(5);
    a.message = "second";
    world.StepFrames(5);
    GameObject::Create("b").AddComponent<Failing>();
    world.StepFrames(5);
    EXPECT_EQ(Failures(world), (Lines{"Update of (anonymous namespace)::Failing on 'a' threw: first",
                                      "Update of (anonymous namespace)::Failing on 'a' threw: second",
                                      "Update of (anonymous namespace)::Failing on 'b' threw: first"}));
}

struct Counting : engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
};

/// Switches itself off, which empties its place in the walk, and then throws.
struct Quitting : engine::Component {
    void Update() override {
        SetEnabled(false);
        throw std::runtime_error("quit");
    }
};

TEST(HookFailure, OneThatDisabledItsComponentBeforeThrowingIsStillNamedAndTheWalkGoesOn) {
    TestWorld world;
    GameObject::Create("quitter").AddComponent<Quitting>();
    auto& after = GameObject::Create("after").AddComponent<Counting>();
    world.StepFrames(2);
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(Failures(world), Lines{"Update of (anonymous namespace)::Quitting on 'quitter' threw: quit"});
}

TEST(HookFailure, AnExceptionThatLeavesTheFrameDoesNotWedgeTheNextOne) {
    // Posted work is not a hook: its exception reaches the caller of Tick, and the engine must
    // still be able to run frames after it.
    TestWorld world;
    auto& counting = GameObject::Create("counting").AddComponent<Counting>();
    world.StepFrame();
    world.engine().Post([] { throw std::runtime_error("posted"); });
    EXPECT_THROW(world.StepFrame(), std::runtime_error);
    EXPECT_FALSE(world.engine().inFrame());
    world.StepFrames(2);
    EXPECT_EQ(counting.updates, 4);
}

/// Throws from every contact hook; the components after it on the object must still hear them.
struct ContactThrower : engine::Component {
    void OnTriggerEnter(GameObject&) override { throw std::runtime_error("enter failed"); }
    void OnTriggerExit(GameObject&) override { throw std::runtime_error("exit failed"); }
    void OnCollisionEnter(GameObject&) override { throw std::runtime_error("collision failed"); }
};

struct ThrowingContacts : outpost::testing::PhysicsScene {};

TEST_F(ThrowingContacts, AreLoggedAndTheOtherComponentsAndObjectsStillHearThem) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone.AddComponent<ContactThrower>();
    auto& zoneLog = zone.AddComponent<outpost::testing::ContactLog>();
    auto& visitor = Box("Visitor", {10, 0, 0}, {1, 1, 1});
    visitor.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& visitorLog = visitor.AddComponent<outpost::testing::ContactLog>();
    Ground(-5);
    auto& ball = Ball("Ball", {20, -4, 0}).gameObject();
    ball.AddComponent<ContactThrower>();
    auto& ballLog = ball.AddComponent<outpost::testing::ContactLog>();

    Step();
    visitor.transform().SetPosition({0, 0, 0});
    Step();
    visitor.transform().SetPosition({10, 0, 0});
    Step(60);  // the ball has long landed

    EXPECT_EQ(zoneLog.enters, Lines{"Visitor"});
    EXPECT_EQ(zoneLog.exits, Lines{"Visitor"});
    EXPECT_EQ(visitorLog.enters, Lines{"Zone"});
    EXPECT_EQ(visitorLog.exits, Lines{"Zone"});
    EXPECT_EQ(ballLog.collisions, Lines{"Ground"});
    EXPECT_EQ(Failures(world),
              (Lines{"OnTriggerEnter of (anonymous namespace)::ContactThrower on 'Zone' threw: enter failed",
                     "OnTriggerExit of (anonymous namespace)::ContactThrower on 'Zone' threw: exit failed",
                     "OnCollisionEnter of (anonymous namespace)::ContactThrower on 'Ball' threw: collision failed"}));
}

}  // namespace
