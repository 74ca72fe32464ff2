/*
 * Sends a coin from the origin to a commander 8 units away and checks its position, scale and
 * running routines step by step. Calling MoveToTarget takes the first step at once, and each
 * stepped frame then advances the flight by a fixed fraction, which makes exact positions
 * predictable.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/presentation/LerpObjectToTarget.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::LerpObjectToTarget;
using outpost::testing::TestWorld;
using outpost::testing::TestWorldOptions;

struct Flight {
    Flight() : world(Options()) {
        world.Build([&] {
            target = &GameObject::Create("Commander");
            target->transform().SetPosition({8, 0, 0});
            pickup = &GameObject::Create("Coin");
            pickup->transform().SetLocalScale({2, 2, 2});
            flight = &pickup->AddComponent<LerpObjectToTarget>();
            flight->lerpSpeed = 2;  // half a second
        });
    }
    // Static because it is called to construct the world, before the other members are
    // initialised. A frame of 0.125 s at speed 2 moves t on by 0.25, so the flight ends on the
    // fourth frame; 0.125 is also exact in binary, so no rounding builds up.
    static TestWorldOptions Options() {
        TestWorldOptions options;
        options.frameSeconds = 0.125;
        return options;
    }
    TestWorld world;
    GameObject* target = nullptr;
    GameObject* pickup = nullptr;
    LerpObjectToTarget* flight = nullptr;
};

TEST(LerpObjectToTarget, FliesToWhereTheTargetStoodAndShrinksToNothing) {
    Flight f;
    f.flight->SetTarget(f.target);
    f.flight->MoveToTarget();
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 0);  // the first step is at t = 0
    f.target->transform().SetPosition({100, 0, 0});           // later movement is not followed
    f.world.StepFrame();
    // At t = 0.25 the coin has covered a quarter of the 8 units and lost a quarter of its scale of
    // 2.
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 2);
    EXPECT_FLOAT_EQ(f.pickup->transform().localScale().x, 1.5f);
    f.world.StepFrames(2);
    // Two more frames bring t to 0.75, so x is 6 and the routine still has a step to go.
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 6);
    EXPECT_TRUE(f.flight->IsRoutineRunning("LerpPosition"));
    f.world.StepFrame();  // t reaches 1: at the end, and done
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 8);
    EXPECT_EQ(f.pickup->transform().localScale(), Vector3::zero());
    EXPECT_FALSE(f.flight->IsRoutineRunning("LerpPosition"));
    EXPECT_FALSE(f.flight->IsRoutineRunning("LerpScale"));
}

TEST(LerpObjectToTarget, CurvesShapeTheFlightAndAreClampedToTheWay) {
    Flight f;
    // Overshooting curve: the position stops at the target, never past it.
    f.flight->movementCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    // A scale curve that is 0 throughout means no shrinking on the way.
    f.flight->scaleCurve = engine::AnimationCurve::Constant(0, 1, 0);
    f.flight->Target = f.target;
    f.flight->MoveToTarget();
    // Two frames bring t to 0.5, where the movement curve gives 1.5. Unclamped, that would put the
    // coin at x = 12.
    f.world.StepFrames(2);
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 8);
    EXPECT_FLOAT_EQ(f.pickup->transform().localScale().x, 2);  // the scale curve keeps it whole until the end
}

// Starting without a target must leave no routine behind, and neither place nor scale may change.
TEST(LerpObjectToTarget, WithoutTargetNothingMoves) {
    Flight f;
    f.flight->MoveToTarget();
    f.world.StepFrames(5);
    EXPECT_FLOAT_EQ(f.pickup->transform().position().x, 0);
    EXPECT_FLOAT_EQ(f.pickup->transform().localScale().x, 2);
    EXPECT_FALSE(f.flight->IsRoutineRunning("LerpPosition"));
}

}  // namespace
