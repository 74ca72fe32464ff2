/*
 * Checks where a moving body is drawn between physics steps: one step behind the simulation,
 * blended from its last two poses. The fixture sets a ball in steady motion and advances the
 * engine by chosen times; Drawn reads the drawn pose, which the tests compare with the transform
 * that game code sees. The last test covers the cases where the two must agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/physics/DrawnPoses.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using outpost::testing::PhysicsScene;

constexpr float kPi = 3.14159265f;
// Shorter than the 0.02 s physics step, so some frames run no step at all.
constexpr double kFrame = 1.0 / 60;

// Carries a point from the object's own space through the drawn matrix; the default, its origin,
// gives the drawn position.
Vector3 Drawn(const engine::Transform& t, Vector3 local = {}) {
    return engine::DrawnPoses::Current().LocalToWorld(t).MultiplyPoint3x4(local);
}

/// A weightless ball gliding along +x at 1 m/s and turning about y at a quarter turn per second,
/// with a marker 1 m above it as a child.
struct DrawnPoses : PhysicsScene {
    engine::Rigidbody& ball = Ball("Ball", {0, 10, 0});
    engine::GameObject& marker = engine::GameObject::Create("Marker");

    void SetUp() override {
        ball.SetUseGravity(false);
        // Without drag the turning rate stays constant, so expected angles are simply rate times
        // time.
        ball.SetAngularDrag(0);
        marker.transform().SetParent(&ball.transform());
        marker.transform().SetLocalPosition({0, 1, 0});
        // No time passes here, so the ball is still at x = 0 when it gets its velocity, and at 1
        // m/s its x equals the simulated seconds.
        world.engine().Tick(0);
        ball.SetVelocity({1, 0, 0});
        ball.SetAngularVelocity({0, kPi / 2, 0});
    }
    void Tick(double seconds) { world.engine().Tick(seconds); }
};

TEST_F(DrawnPoses, HalfAStepPastTheLastStepTheBodyIsDrawnHalfwayBetweenItsLastTwoPoses) {
    Tick(0.04);  // two steps: at x = 0.02, then 0.04
    const Vector3 last = ball.transform().position();
    EXPECT_NEAR(last.x, 0.04f, 1e-5);
    EXPECT_NEAR(Drawn(ball.transform()).x, 0.02f, 1e-5) << "on a step, the pose of the step before";
    // Now at 0.05 s, halfway from the step at 0.04 to the next: 0.02 + 0.5 * 0.02 = 0.03.
    Tick(0.01);  // no step: the frame is half a step past the last one
    EXPECT_NEAR(ball.transform().position().x, 0.04f, 1e-5) << "game code reads the simulated pose";
    const Vector3 drawn = Drawn(ball.transform());
    EXPECT_NEAR(drawn.x, 0.03f, 1e-5);
    EXPECT_NEAR(drawn.y, 10, 1e-5);
    // Turned halfway too, and what it carries goes with it.
    const Quaternion between = Quaternion::AngleAxis(0.03f * 90, Vector3::up());
    // At a quarter turn per second, 0.03 s makes 2.7 degrees. A direction is used because it
    // ignores position and shows the turn alone.
    const Vector3 ahead = engine::DrawnPoses::Current().LocalToWorld(ball.transform()).MultiplyVector(Vector3::forward());
    const Vector3 expected = between * Vector3::forward();
    EXPECT_NEAR(ahead.x, expected.x, 1e-5);
    EXPECT_NEAR(ahead.z, expected.z, 1e-5);
    const Vector3 top = Drawn(marker.transform());
    // The marker sits on the axis of the turn, so it follows the ball's x and stays 1 m above.
    EXPECT_NEAR(top.x, 0.03f, 1e-5);
    EXPECT_NEAR(top.y, 11, 1e-5);
}

TEST_F(DrawnPoses, AtSixtyFramesASecondTheDrawnBodyMovesEvenlyWhileItsStepsDoNot) {
    float lastDrawn = Drawn(ball.transform()).x;
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        Tick(kFrame);
        const double now = frame * kFrame;
        // One step behind the simulation, never ahead of it.
        const float drawn = Drawn(ball.transform()).x;
        // Frame 1 ends at 0.0167 s, before any step, and is drawn at 0. Frame 3 ends at 0.05 s:
        // the simulation stands at 0.04 and the drawn ball at 0.03.
        EXPECT_NEAR(drawn, std::max(now - 0.02, 0.0), 1e-4);
        EXPECT_LE(drawn, ball.transform().position().x + 1e-5f);
        // Frame 2 still covers a shorter way, from 0 to about 0.0133, since drawing starts one
        // step late; from frame 3 on the advance is even.
        if (frame >= 3) {
            EXPECT_NEAR(drawn - lastDrawn, kFrame, 1e-4);
        }
        lastDrawn = drawn;
    }
}

TEST_F(DrawnPoses, WhatGameCodeMovedOrWhatStandsStillIsDrawnWhereItsTransformIs) {
    struct Case {
        const char* what;
        void (*act)(DrawnPoses&);
    };
    const Case cases[] = {
        {"the body teleported after the step", [](DrawnPoses& t) { t.ball.transform().SetPosition({5, 5, 5}); }},
        {"the body stopped", [](DrawnPoses& t) {
             t.ball.SetVelocity({});
             t.ball.SetAngularVelocity({});
             t.Tick(0.05);
         }},
        {"the body made kinematic", [](DrawnPoses& t) {
             t.ball.SetIsKinematic(true);
             t.Tick(0.05);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tick(0.05);
        // The drawn and simulated poses must differ first, or their agreement after the act would
        // prove nothing. In the first case they are 0.03 and 0.04.
        ASSERT_GT(std::abs(Drawn(ball.transform()).x - ball.transform().position().x), 1e-3f);
        c.act(*this);
        for (engine::Transform* t : {&ball.transform(), &marker.transform()}) {
            // A point off the origin also reveals a difference in rotation, which the position
            // alone would hide.
            const Vector3 drawn = Drawn(*t, {0.5f, 0.5f, 0.5f});
            const Vector3 placed = t->TransformPoint({0.5f, 0.5f, 0.5f});
            EXPECT_NEAR(drawn.x, placed.x, 1e-5);
            EXPECT_NEAR(drawn.y, placed.y, 1e-5);
            EXPECT_NEAR(drawn.z, placed.z, 1e-5);
        }
        // The cases share one ball, so its motion is restored for the next. Its position is not,
        // which does no harm because the checks compare two poses of the same moment.
        ball.SetIsKinematic(false);
        ball.SetVelocity({1, 0, 0});
        ball.SetAngularVelocity({0, kPi / 2, 0});
    }
}

}  // namespace
