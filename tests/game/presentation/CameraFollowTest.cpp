/*
 * Follows a target with the camera and checks where the camera stands and faces after the first
 * frame, during a chase, after a long jump and once the target is destroyed. The first frame puts
 * the camera in place at once, so the tests step it before moving the target; from then on the gap
 * closes gradually.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/presentation/CameraFollow.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;

struct Rig {
    engine::GameObject* target = nullptr;
    outpost::CameraFollow* follow = nullptr;

    // The target at (5, 0, 5) plus the offset (0, 10, -8) gives the resting place (5, 10, -3) that
    // the tests expect.
    explicit Rig(outpost::testing::TestWorld& world) {
        world.Build([&] {
            target = &engine::GameObject::Create("Commander");
            target->transform().SetPosition({5, 0, 5});
            follow = &engine::GameObject::Create("Camera").AddComponent<outpost::CameraFollow>();
            follow->target = target;
            follow->offset = {0, 10, -8};
        });
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraFollow, StartsInPlaceLookingAtTheTarget) {
    outpost::testing::TestWorld world;
    Rig rig(world);
    world.StepFrame();
    ExpectNear(rig.follow->transform().position(), {5, 10, -3}, 1e-4f);
    // Looking from the resting place back to the target is the offset negated, hence (0, -10, 8)
    // scaled to length 1.
    ExpectNear(rig.follow->transform().forward(), Vector3{0, -10, 8}.normalized(), 1e-4f);
}

TEST(CameraFollow, CatchesUpAtTheSamePaceWhateverTheFrameRate) {
    Vector3 reached[2];
    const double frameSeconds[2] = {1.0 / 60, 1.0 / 20};
    // Runs the same chase at 60 and at 20 frames a second. After a quarter second both should be
    // near x = 11.32, and comparing them shows that the pace depends on elapsed time and not on
    // the number of frames.
    for (int run = 0; run < 2; ++run) {
        outpost::testing::TestWorldOptions options;
        options.frameSeconds = frameSeconds[run];
        outpost::testing::TestWorld world(options);
        Rig rig(world);
        world.StepFrame();
        rig.target->transform().SetPosition({15, 0, 5});
        world.StepSeconds(0.25);
        reached[run] = rig.follow->transform().position();
        // At 4 per second, a quarter second closes 1 - e^-1 of the 10-unit gap.
        EXPECT_NEAR(reached[run].x, 5 + 10 * (1 - std::exp(-1.0f)), 0.05f);
        world.StepSeconds(3);
        ExpectNear(rig.follow->transform().position(), {15, 10, -3}, 0.01f);
    }
    EXPECT_NEAR(reached[0].x, reached[1].x, 0.05f);
}

// A respawn moves the commander far in one frame: the camera glides after it, facing the same
// way all along, instead of swinging round towards it.
TEST(CameraFollow, GlidesAfterAJumpWithoutTurning) {
    outpost::testing::TestWorld world;
    Rig rig(world);
    world.StepFrame();
    const Vector3 facing = rig.follow->transform().forward();
    rig.target->transform().SetPosition({-20, 0, -15});
    for (int frame = 0; frame < 120; ++frame) {
        world.StepFrame();
        ExpectNear(rig.follow->transform().forward(), facing, 1e-4f);
    }
    // The jump ends at (-20, 0, -15), so with the offset the camera belongs at (-20, 10, -23). Two
    // seconds at 4 per second leave e^-8 of the 25-unit gap, about 0.008, just inside the
    // tolerance.
    ExpectNear(rig.follow->transform().position(), {-20, 10, -23}, 0.01f);
}

TEST(CameraFollow, StaysWhereItIsOnceTheTargetIsGone) {
    outpost::testing::TestWorld world;
    Rig rig(world);
    world.StepFrame();
    engine::Destroy(*rig.target);
    world.StepFrames(3);
    ExpectNear(rig.follow->transform().position(), {5, 10, -3}, 1e-4f);
}

}  // namespace
