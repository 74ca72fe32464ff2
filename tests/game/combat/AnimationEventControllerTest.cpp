/*
 * Plays a looping one-second clip and checks that its event, at 0.5 s, runs the calls added to the
 * relay on the same object, in the order they were added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "game/combat/AnimationEventController.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(AnimationEventController, TheThrowAnimationsEventRunsTheSceneCallsInOrderEachTimeItPlays) {
    outpost::testing::TestWorld world;
    std::vector<std::string> calls;
    engine::Animator* animator = nullptr;
    world.Build([&] {
        auto& thrower = engine::GameObject::Create("Thrower");
        animator = &thrower.AddComponent<engine::Animator>();
        engine::AnimatorController controller;
        controller.states = {{"Throw", 1.0f, true, 1, {{0.5f, "ThrowGrenade", ""}}, {}}};
        animator->controller = controller;
        auto& relay = thrower.AddComponent<outpost::AnimationEventController>();
        relay.invokeOnAnimation.Add([&] { calls.push_back("grenade"); });
        relay.invokeOnAnimation.Add([&] { calls.push_back("sound"); });
    });
    world.StepSeconds(0.4);
    EXPECT_TRUE(calls.empty());
    world.StepSeconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"grenade", "sound"}));
    // The clock reaches 0.4 + 0.2 + 1 = 1.6 s, past the event at 0.5 and again at 1.5, so two
    // calls run twice.
    world.StepSeconds(1);  // the clip loops: one more throw
    EXPECT_EQ(calls.size(), 4u);
    // A logged "has no receiver" would mean an event name that no component on the object
    // answered.
    for (const auto& line : world.log()) EXPECT_EQ(line.find("has no receiver"), std::string::npos) << line;
}

}  // namespace
