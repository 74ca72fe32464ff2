/*
 * Checks how a character controller moves against walls, steps, slopes and ground, and what it
 * reports about grounding and velocity. Move takes a displacement for one frame, not a speed, and
 * the tests usually follow it with a physics step. The looped tests reuse one walker: a case puts
 * it back at the origin, adds its own obstacle, walks, checks the position and destroys the
 * obstacle again. Expected positions come from the mover's radius of 0.5 and half-height of 1,
 * with a gap of about 0.02 above the ground.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::CharacterController;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::testing::PhysicsScene;

/// Flat ground at y = 0 and a 2 m tall, 1 m wide mover standing on it at the origin.
struct Mover : PhysicsScene {
    GameObject& ground = Ground();
    GameObject& walker = Walker();
    // Members are initialised in the order they are declared, so the walker must stay above this
    // line, which looks up its controller.
    CharacterController& mover = *walker.GetComponent<CharacterController>();

    static GameObject& Walker() {
        auto& go = GameObject::Create("Walker");
        go.transform().SetPosition({0, 1.02f, 0});
        go.AddComponent<CharacterController>();
        return go;
    }

    void Walk(Vector3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            mover.Move(perFrame);
            Step();
        }
    }
};

TEST_F(Mover, SlidesAlongAWallMetAtAnAngleAndNeverPassesIt) {
    struct Case {
        float wallTurn;  // degrees about y; the wall's face looks back at the walker
        float speed;     // metres per frame, up to more than the wall is thick
    };
    // The wall is 0.5 thick, so the moves of 0.6 and 1.5 per frame could jump right over it if
    // only the end point were tested.
    for (Case c : {Case{30, 0.1f}, Case{60, 0.1f}, Case{45, 0.6f}, Case{10, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "turn " << c.wallTurn << " speed " << c.speed);
        walker.transform().SetPosition({0, 1.02f, 0});
        Quaternion turn = Quaternion::Euler(0, c.wallTurn, 0);
        // The centre is turned together with the wall, so its near face stays 1.75 from the origin
        // at any angle. The fastest slide, 0.6 * sin 45 = 0.42 per frame, covers about 25 in 60
        // frames and does not run off the 30 half-length.
        auto& wall = Box("Wall", turn * Vector3{0, 2, 2}, {60, 4, 0.5f});
        wall.transform().SetRotation(turn);
        Vector3 normal = turn * Vector3{0, 0, -1};
        Vector3 along = turn * Vector3{1, 0, 0};
        Vector3 face = wall.transform().position() + normal * 0.25f;
        Step();

        Walk({0, 0, c.speed}, 60);
        Vector3 at = walker.transform().position();
        // Still on the near side, a radius away from the face.
        EXPECT_GE(Vector3::Dot(at - face, normal), 0.5f - 1e-3f);
        EXPECT_LE(Vector3::Dot(at - face, normal), 0.6f);
        // And it went along the wall by what pushing into it at that angle gives.
        float alongPerFrame = std::abs(Vector3::Dot(Vector3{0, 0, c.speed}, along));
        // At 30 degrees and 0.1 per frame the part along the wall is 0.05, so 60 frames could give
        // 3.0; asking for 25 frames' worth, 1.25, leaves room for losses at the contact.
        EXPECT_GT(std::abs(Vector3::Dot(at, along)), alongPerFrame * 25);
        EXPECT_NEAR(at.y, 1.02f, 0.03f);
        // Without this the next case would meet the old wall as well as its own.
        engine::Destroy(wall);
        Step();
    }
}

TEST_F(Mover, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The heights 0.25 and 0.45 bracket the controller's default step offset, which the test
    // leaves unchanged.
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        walker.transform().SetPosition({0, 1.02f, 0});
        auto& step = Box("Step", {0, c.stepHeight / 2, 5}, {10, c.stepHeight, 4});
        Step();
        // The downward part presses the walker to the ground on the way. Sixty frames of 0.1 lead
        // to z = 6, on top of the step; a step too high stops it at the front face, z = 3, less
        // the radius.
        Walk({0, -0.1f, 0.1f}, 60);
        Vector3 at = walker.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(at.y, 1 + c.stepHeight, 0.05f);
            EXPECT_NEAR(at.z, 6, 1e-3);
        } else {
            EXPECT_NEAR(at.y, 1, 0.05f);
            EXPECT_NEAR(at.z, 3 - 0.5f, 0.05f);
        }
        EXPECT_TRUE(mover.isGrounded());
        engine::Destroy(step);
        Step();
    }
}

TEST_F(Mover, WalksUpSlopesWithinTheSlopeLimitOnly) {
    struct Case {
        float degrees;
        float slopeLimit;
        bool climbs;
    };
    // The last case is refused although its limit of 80 exceeds the ramp's 70 degrees, so a high
    // limit alone does not make a ramp climbable.
    for (Case c : {Case{15, 45, true}, Case{35, 45, true}, Case{35, 30, false}, Case{55, 45, false},
                   Case{70, 80, false}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, limit " << c.slopeLimit);
        walker.transform().SetPosition({0, 1.02f, 0});
        mover.SetSlopeLimit(c.slopeLimit);
        // A ramp whose top face leaves the ground at z = 2 and rises toward +z.
        Quaternion tilt = Quaternion::Euler(c.degrees, 0, 0);
        // Chooses the sign of the turn by its result: a face that rises toward +z has a normal
        // leaning to -z.
        if ((tilt * Vector3::up()).z > 0) tilt = Quaternion::Euler(-c.degrees, 0, 0);
        Vector3 up = tilt * Vector3::up(), along = tilt * Vector3::forward();
        // Going 10 along the slope and half the thickness down from the top face puts the middle
        // of that face's lower edge exactly at (0, 0, 2).
        auto& ramp = Box("Ramp", Vector3{0, 0, 2} + along * 10 - up * 0.5f, {10, 1, 20});
        ramp.transform().SetRotation(tilt);
        Step();
        Walk({0, -0.1f, 0.1f}, 60);
        Vector3 at = walker.transform().position();
        float rise = std::tan(c.degrees * 3.14159265f / 180) * (at.z - 2);
        if (c.climbs) {
            EXPECT_GT(at.z, 5.5f);
            EXPECT_GT(at.y, 1 + rise - 0.1f);
            EXPECT_TRUE(mover.isGrounded());
        } else {
            EXPECT_LT(at.z, 2.5f);
            // A walker that is refused may still be lifted by up to the step offset at the foot of
            // the ramp.
            EXPECT_LT(at.y, 1.02f + mover.stepOffset() + 0.05f);
        }
        engine::Destroy(ramp);
        Step();
    }
}

TEST_F(Mover, GroundedOnlyWhenAMoveEndsStandingOnSomething) {
    mover.Move({0, -0.1f, 0});
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(walker.transform().position().y, 1.02f, 0.01f);  // the ground stops the fall
    mover.Move({0, 0.5f, 0});
    EXPECT_FALSE(mover.isGrounded());
    // A sideways move has no downward part, so it must not find the ground half a metre below.
    mover.Move({0.1f, 0, 0});
    EXPECT_FALSE(mover.isGrounded());  // hovering half a metre up
    // Asks for 2 down from a height of 1.52, but the ground ends the fall after 0.5.
    mover.Move({0, -2, 0});
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(walker.transform().position().y, 1.02f, 0.01f);
}

TEST_F(Mover, VelocityIsWhatTheMoveAchievedOverTheFrame) {
    Box("Wall", {0, 2, 1.7f}, {10, 4, 0.4f});
    Step();
    mover.Move({0.05f, 0, 0.05f});
    Step();
    float dt = static_cast<float>(kStep);
    EXPECT_NEAR(mover.velocity().x, 0.05f / dt, 1e-3);
    EXPECT_NEAR(mover.velocity().z, 0.05f / dt, 1e-3);
    Walk({0, 0, 0.2f}, 10);  // now up against the wall
    // The wall's near face is at z = 1.5, so the mover is held near z = 1. Of this move only the x
    // part is achieved, and the velocity must show that rather than the 0.2 asked for in z. It is
    // read straight after Move, without a step.
    mover.Move({0.1f, 0, 0.2f});
    EXPECT_NEAR(mover.velocity().x, 0.1f / dt, 1e-3);
    EXPECT_NEAR(mover.velocity().z, 0, 1e-3);
}

TEST_F(Mover, SwitchedOffAroundATeleportItMovesOnFromWhereItWasPut) {
    // A move that still began at the old place would start inside this box, so the positions
    // checked after the teleport would come out wrong.
    auto& blocker = Box("Blocker", {0, 1, 0}, {1, 1, 1});  // overlaps the mover's start
    Step();
    mover.SetEnabled(false);
    mover.Move({3, 0, 0});
    EXPECT_NEAR(walker.transform().position().x, 0, 1e-6);  // switched off: no move
    walker.transform().SetPosition({20, 1.02f, 20});
    Step();
    mover.SetEnabled(true);
    mover.Move({0.1f, 0, 0});
    EXPECT_NEAR(walker.transform().position().x, 20.1f, 1e-3);
    EXPECT_NEAR(walker.transform().position().z, 20, 1e-3);
    // Teleporting without switching off works too: a move starts where the object is.
    walker.transform().SetPosition({-20, 1.02f, 0});
    mover.Move({0, 0, 0.1f});
    EXPECT_NEAR(walker.transform().position().x, -20, 1e-3);
    EXPECT_NEAR(walker.transform().position().z, 0.1f, 1e-3);
    engine::Destroy(blocker);
}

}  // namespace
