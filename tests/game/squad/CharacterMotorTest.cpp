/*
 * Drives a CharacterMotor through simulated stick axes and checks the movement, the running flag
 * and the model's facing that result. The fixture wires the motor to an animator on the same
 * object and to a child model, so the body's position and the model's facing are read from
 * different transforms. Each test sets an axis, steps frames and then reads the state.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/squad/CharacterMotor.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Input;
using engine::Vector3;

struct Motor : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::CharacterMotor* motor = nullptr;

    Motor() {
        world.Build([&] {
            auto& root = engine::GameObject::Create("Walker");
            root.transform().SetPosition({0, 1, 0});
            root.AddComponent<engine::CharacterController>();
            motor = &root.AddComponent<outpost::CharacterMotor>();
            motor->characterAnimator = &root.AddComponent<engine::Animator>();
            motor->characterModel = &engine::GameObject::Create("Model", &root);
        });
    }
    bool Running() const { return motor->characterAnimator->GetBool("IsRunning"); }
};

TEST_F(Motor, RunsAndFacesAlongTheStickAtItsHeightAndStandsWhenItIsCentred) {
    world.StepFrame();
    EXPECT_FALSE(Running());
    Input::SetAxis("Horizontal", -1);
    world.StepFrames(60);
    EXPECT_TRUE(Running());
    // A full stick covers 5 units in 60 frames, so -1 takes x from 0 to about -5.
    EXPECT_NEAR(motor->transform().position().x, -5.0f, 0.1f);
    EXPECT_FLOAT_EQ(motor->transform().position().y, 1.0f);
    EXPECT_NEAR(motor->characterModel->transform().forward().x, -1.0f, 1e-4f);
    Input::SetAxis("Horizontal", 0);
    world.StepFrame();
    EXPECT_FALSE(Running());
    EXPECT_NEAR(motor->characterModel->transform().forward().x, -1.0f, 1e-4f);  // keeps its last facing
}

TEST_F(Motor, WhileDisabledKeepsTheLastStickValues) {
    Input::SetAxis("Vertical", 1);
    // This frame lets the motor read the stick at 1 before it is disabled; the later 0 must go
    // unread.
    world.StepFrame();
    motor->IsDisabled = true;
    Input::SetAxis("Vertical", 0);
    const float z = motor->transform().position().z;
    world.StepFrames(30);
    // 30 frames at the speed of 5 units per 60 frames make 2.5, so the old stick value still
    // drives the motor.
    EXPECT_NEAR(motor->transform().position().z - z, 2.5f, 0.05f);
    EXPECT_TRUE(Running());
}

}  // namespace
