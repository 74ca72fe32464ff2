/*
 * Runs bodies through the simulation and compares where they end up, and how fast, with values
 * worked out by hand. A test places objects with the scene helpers, sets mass, speed or forces,
 * steps, and reads the transforms and velocities back. A step lasts 0.02 s, so 50 steps make a
 * second. Loops that make a new body for each case destroy it and step before the next one,
 * because destruction completes at the end of a frame and a leftover body would sit in the next
 * one's way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::ForceMode;
using engine::Vector3;
using outpost::testing::PhysicsScene;

using Rigidbodies = PhysicsScene;

// Bullet rests a body within its collision margin of the surface.
constexpr float kRestTolerance = 0.05f;

// The centre should settle at ground top plus radius times scale: 0.5, then 2 + 0.25 * 4 = 3, then
// -3 + 1.5 = -1.5.
TEST_F(Rigidbodies, DroppedSphereComesToRestOnTheGroundAtItsRadius) {
    struct Case {
        float radius;
        float scale;
        float groundTop;
    };
    for (Case c : {Case{0.5f, 1, 0}, Case{0.25f, 4, 2}, Case{1.5f, 1, -3}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " scale " << c.scale);
        auto& ground = Ground(c.groundTop);
        auto& ball = Ball("Ball", {3, c.groundTop + 5, -2}, c.radius);
        // The scale is set after collider and body exist, so the shape has to follow a later
        // change of scale.
        ball.transform().SetLocalScale(Vector3::one() * c.scale);
        // Five seconds: the fall of at most 4.5 m takes just under one, and the rest is for
        // settling.
        Step(250);
        Vector3 at = ball.transform().position();
        EXPECT_NEAR(at.y, c.groundTop + c.radius * c.scale, kRestTolerance);
        EXPECT_NEAR(at.x, 3, 1e-3);
        EXPECT_NEAR(at.z, -2, 1e-3);
        EXPECT_LT(ball.velocity().magnitude(), 0.05f);
        // The ground goes as well, since the next case needs its top at another height.
        engine::Destroy(ground);
        engine::Destroy(ball.gameObject());
        Step();
    }
}

TEST_F(Rigidbodies, DroppedSphereRestsOnAMeshGroundBuiltFromData) {
    auto& ground = engine::GameObject::Create("Ground");
    // Two triangles make a 20 m square at y 1, so a ball of radius 0.5 rests with its centre at
    // 1.5.
    ASSERT_TRUE(ground.AddComponent<engine::MeshCollider>().SetMesh(
        {{-10, 1, -10}, {10, 1, -10}, {10, 1, 10}, {-10, 1, 10}}, {0, 2, 1, 0, 3, 2}));
    auto& ball = Ball("Ball", {0, 4, 0});
    Step(250);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, kRestTolerance);
    EXPECT_TRUE(ball.IsSleeping());
    // Asleep, the object is exactly where the body is.
    auto top = engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(top.has_value());
    // The tolerance is far tighter than kRestTolerance because this compares the physics shape
    // with the transform, not with the ideal resting height.
    EXPECT_NEAR(top->point.y, ball.transform().position().y + 0.5f, 1e-4);
}

TEST_F(Rigidbodies, MeshWithBadIndicesIsRefusedAndTheOldMeshStays) {
    auto& go = engine::GameObject::Create("Wall");
    auto& mesh = go.AddComponent<engine::MeshCollider>();
    // A valid triangle goes in first, so there is an old mesh for the refused calls to leave
    // alone.
    ASSERT_TRUE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    struct Case {
        std::vector<int> triangles;
        const char* why;
    };
    // With 3 vertices the valid indices are 0 to 2, so both 3 and -1 must be refused. Two indices
    // do not make a triangle.
    for (const Case& c : {Case{{0, 1}, "not a multiple of three"}, Case{{0, 1, 3}, "outside the 3 vertices"},
                          Case{{0, -1, 2}, "outside the 3 vertices"}}) {
        // Cleared for each case, so exactly one message belongs to the refusal under test.
        world.ClearLog();
        EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.triangles));
        ASSERT_EQ(world.log().size(), 1u);
        EXPECT_NE(world.log()[0].find(c.why), std::string::npos) << world.log()[0];
    }
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    // The point (0.2, 0.2) lies inside the original triangle, so the hit shows that the collision
    // shape survived along with the index list. No step is needed for the ray to find it.
    EXPECT_TRUE(engine::Physics::Raycast({0.2f, 0.2f, -5}, {0, 0, 1}, 10).has_value());
}

TEST_F(Rigidbodies, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for 10 units on 2 kg
    };
    // Force gives 10 / 2 * 0.02 = 0.1 m/s and Acceleration 10 * 0.02 = 0.2; Impulse gives 10 / 2 =
    // 5 and VelocityChange the full 10. A mass other than 1 is needed to tell the modes that
    // divide by it from those that do not.
    for (Case c : {Case{ForceMode::Force, 10 / 2.0f * kStep}, Case{ForceMode::Acceleration, 10 * kStep},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& body = Ball("Ball", {0, 10, 0});
        body.SetUseGravity(false);
        body.SetMass(2);
        body.transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        // Local +z is world +x once turned.
        body.AddRelativeForce({0, 0, 10}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-3);
        // Any speed left along z would mean the force was applied without the body's rotation.
        EXPECT_NEAR(body.velocity().z, 0, 1e-3);
        engine::Destroy(body.gameObject());
        Step();
    }
}

TEST_F(Rigidbodies, AngularVelocityTurnsTheObjectAboutThatWorldAxis) {
    for (Vector3 axis : {Vector3::up(), Vector3::right(), Vector3{0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << axis.x << " " << axis.y << " " << axis.z);
        auto& body = Ball("Ball", {0, 10, 0});
        body.SetUseGravity(false);
        // Drag would slow the spin, and the body would fall short of 90 degrees after 50 steps.
        body.SetAngularDrag(0);
        body.SetAngularVelocity(axis * (3.14159265f / 2));  // a quarter turn per second
        Step(50);
        Vector3 w = body.angularVelocity();
        EXPECT_NEAR(Vector3::Distance(w, axis * (3.14159265f / 2)), 0, 1e-3);
        engine::Quaternion expected = engine::Quaternion::AngleAxis(90, axis);
        // Two directions are compared because a turn about an axis leaves that axis in place:
        // turning about up shows only in forward, turning about z only in up.
        for (Vector3 v : {Vector3::forward(), Vector3::up()}) {
            EXPECT_NEAR(Vector3::Distance(body.transform().rotation() * v, expected * v), 0, 2e-3);
        }
        engine::Destroy(body.gameObject());
        Step();
    }
}

TEST_F(Rigidbodies, DragTakesItsRateOfVelocityPerSecond) {
    for (float drag : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(drag);
        auto& body = Ball("Ball", {0, 10, 0});
        body.SetUseGravity(false);
        body.SetDrag(drag);
        body.SetVelocity({10, 0, 0});
        Step(50);  // one second
        // Expects exponential decay: 10, about 3.68 and about 0.50. Simply removing drag * 0.02 of
        // the speed in each step would give about 3.64 for drag 1, outside the tolerance.
        EXPECT_NEAR(body.velocity().x, 10 * std::exp(-drag), 0.02f);
        engine::Destroy(body.gameObject());
        Step();
    }
}

TEST_F(Rigidbodies, ExplosionForceFallsOffLinearlyToTheRadius) {
    struct Case {
        const char* where;
        Vector3 at;
        float upwards;
        Vector3 expected;  // velocity after one step: 100 N on 1 kg, radius 4, scaled by fall-off
    };
    // The speed from one step without fall-off: 100 * 0.02 = 2 m/s at the default mass of 1.
    const float full = 100 * kStep;
    // The fall-off is 1 - distance / 4, so distance 1 keeps 0.75 and gives 1.5 m/s, and distance 2
    // gives 1. At the very centre there is no direction to push in, so the speed must stay zero
    // unless the upward lift supplies one.
    for (const Case& c : {
             Case{"inside, a quarter out", {1, 0, 0}, 0, {full * 0.75f, 0, 0}},
             Case{"inside, half out", {0, 0, -2}, 0, {0, 0, -full * 0.5f}},
             Case{"at the edge", {4, 0, 0}, 0, {0, 0, 0}},
             Case{"outside", {6, 0, 0}, 0, {0, 0, 0}},
             Case{"at the centre, lifted", {0, 0, 0}, 1, {0, full, 0}},
             Case{"at the centre, no lift", {0, 0, 0}, 0, {0, 0, 0}},
         }) {
        SCOPED_TRACE(c.where);
        // Body and explosion are both raised by 20, so the offsets in the table remain relative to
        // the explosion.
        auto& body = Ball("Ball", c.at + Vector3{0, 20, 0});
        body.SetUseGravity(false);
        body.AddExplosionForce(100, {0, 20, 0}, 4, c.upwards);
        Step();
        Vector3 v = body.velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3);
        engine::Destroy(body.gameObject());
        Step();
    }
}

TEST_F(Rigidbodies, TeleportedBodyIsWhereItWasPutAfterTheNextStep) {
    Ground();
    auto& body = Ball("Ball", {0, 0.5f, 0});
    Step(200);
    // The body must be asleep here, or the test would not show that a teleport wakes it.
    ASSERT_TRUE(body.IsSleeping());
    body.transform().SetPosition({20, 5, 7});
    Step();
    Vector3 at = body.transform().position();
    // One step of falling from rest at most.
    EXPECT_NEAR(at.x, 20, 1e-4);
    // One step of gravity moves a body from rest by 9.81 * 0.02 * 0.02, about 0.004 m.
    EXPECT_NEAR(at.y, 5, 9.81f * kStep * kStep + 1e-4f);
    EXPECT_NEAR(at.z, 7, 1e-4);
    // Woken by the teleport, it falls from there.
    Step(100);
    EXPECT_NEAR(body.transform().position().x, 20, 1e-3);
    EXPECT_NEAR(body.transform().position().y, 0.5f, kRestTolerance);
}

TEST_F(Rigidbodies, MovingAParentMovesTheCollidersUnderIt) {
    auto& parent = engine::GameObject::Create("Parent");
    auto& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    wall.transform().SetParent(&parent.transform());
    Step();
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10).has_value());
    // Only the parent's transform is written; the wall goes from (0, 0, 5) to (10, 0, 5) through
    // the hierarchy, and its collider must go too.
    parent.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10).has_value());
    auto hit = engine::Physics::Raycast({10, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
}

TEST_F(Rigidbodies, KinematicBodyFollowsGameCodeAndPushesWithoutFalling) {
    Ground();
    auto& pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 4});
    auto& kinematic = pusher.AddComponent<engine::Rigidbody>();
    kinematic.SetIsKinematic(true);
    auto& ball = Ball("Ball", {0, 0.5f, 0});
    for (int i = 0; i < 100; ++i) {
        // A hundred moves of 0.05 take the pusher from x -3 to 2 and its leading face to 2.5. The
        // moves are small against the 1 m wide ball, so the face meets it and does not jump past.
        pusher.transform().Translate({0.05f, 0, 0});
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().y, 1, 1e-5);
    EXPECT_NEAR(pusher.transform().position().x, 2, 1e-4);
    EXPECT_GT(ball.transform().position().x, 2.4f);  // pushed ahead of the pusher's face
}

TEST_F(Rigidbodies, SwitchingTheBodyOffLeavesTheColliderStaticAndKeepsItsVelocity) {
    auto& body = Ball("Ball", {0, 10, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    Step();
    body.SetEnabled(false);
    Step(10);
    EXPECT_NEAR(body.transform().position().x, kStep, 1e-4);
    body.SetEnabled(true);
    EXPECT_NEAR(body.velocity().x, 1, 1e-5);
    Step(10);
    // One step before the pause and ten after it make 11 steps of 0.02 m; the ten steps while
    // switched off add nothing.
    EXPECT_NEAR(body.transform().position().x, 11 * kStep, 1e-3);
}

TEST_F(Rigidbodies, BodyLosingItsPartsOrItsObjectCarriesOnSafely) {
    enum class After { Falls, StaysPut, Gone };
    struct Case {
        const char* what;
        std::function<void(engine::Rigidbody&)> change;
        After after;
    };
    const Case cases[] = {
        {"rigidbody destroyed", [](engine::Rigidbody& b) { engine::Destroy(b); }, After::StaysPut},
        {"shape collider off, a second one takes over",
         [](engine::Rigidbody& b) { b.gameObject().GetComponent<engine::SphereCollider>()->SetEnabled(false); },
         After::Falls},
        {"object deactivated and back",
         [](engine::Rigidbody& b) {
             b.gameObject().SetActive(false);
             b.gameObject().SetActive(true);
         },
         After::Falls},
        {"object destroyed", [](engine::Rigidbody& b) { engine::Destroy(b.gameObject()); }, After::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& body = Ball("Ball", {0, 50, 0});
        // A second shape on the same object, so that switching the sphere off still leaves the
        // body something to collide with.
        body.gameObject().AddComponent<engine::BoxCollider>();
        // Turns false once the object is destroyed, so the test can ask about it without touching
        // the dead body reference.
        engine::Handle<engine::GameObject> ball(body.gameObject());
        Step(10);
        c.change(body);
        Step();  // destruction waits for the end of the frame
        auto above = [] { return engine::Physics::Raycast({0, 60, 0}, {0, -1, 0}, 20).has_value(); };
        if (c.after == After::Gone) {
            EXPECT_FALSE(ball);
            EXPECT_FALSE(above());
            continue;
        }
        // Measured after the change, because the ball has already been falling for some steps.
        float before = ball->transform().position().y;
        Step(10);
        float fell = before - ball->transform().position().y;
        if (c.after == After::Falls) {
            // Falling on at about 2.2 m/s covers roughly 0.65 m in ten steps, while starting again
            // from rest would give about 0.26. The limit therefore also requires the speed to
            // survive the change.
            EXPECT_GT(fell, 0.5f);
        } else {
            EXPECT_NEAR(fell, 0, 1e-5);
            EXPECT_TRUE(above());  // a static collider now, left where the body was
        }
        engine::Destroy(*ball);
        Step();
    }
}

}  // namespace
