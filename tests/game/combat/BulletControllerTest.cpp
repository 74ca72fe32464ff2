#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/RandomSource.h"
#include "game/combat/BulletController.h"
#include "tests/game/combat/ProjectileFixture.h"

namespace {

using engine::Vector3;
using outpost::BulletController;
using Projectiles = outpost::testing::ProjectileFixture;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Frames (one physics step each) until the projectile deactivates itself; -1 past `limit`.
int StepsUntilInactive(Projectiles& f, BulletController& b, int limit = 500) {
    for (int step = 1; step <= limit; ++step) {
        f.world.StepFrame();
        if (!b.gameObject().activeSelf()) return step;
    }
    return -1;
}

TEST_F(Projectiles, StraightFlightLastsUntilTheInterpolationPassesOne) {
    struct Case {
        float bulletSpeed;
        int lastStep;  // the step in which the projectile deactivates
    };
    // rate = distance / bulletSpeed: 1 and 2. The flight waits a step, then places the projectile
    // at t and adds rate × 0.02 each step. t reaches exactly 1 after 50 (25) additions and passes
    // it with the next: the flight ends in step 51 (about 1 s) and step 26 (about 0.5 s). A speed
    // of zero gives an infinite rate: the first step ends the flight.
    for (Case c : {Case{20, 51}, Case{10, 26}, Case{0, 1}}) {
        SCOPED_TRACE(c.bulletSpeed);
        configure = [&](BulletController& b) {
            b.bulletSpeed = c.bulletSpeed;
            b.bulletDistance = 20;
            b.directFire = true;
        };
        MakePool();
        auto& b = Launch(bullet, {0, 1, 0});
        EXPECT_EQ(StepsUntilInactive(*this, b), c.lastStep);
        engine::Destroy(pool->gameObject());
        world.StepFrame();
    }
}

TEST_F(Projectiles, FlightThatMeetsNothingEndsAtItsDistanceNotifiesOnceAndNeverBurstsInMidAir) {
    for (bool shouldExplode : {false, true}) {
        SCOPED_TRACE(shouldExplode);
        notifications = 0;
        configure = [&](BulletController& b) {
            b.directFire = true;
            b.shouldExplode = shouldExplode;
        };
        MakePool();
        auto& b = Launch(bullet, {1, 2, 3}, {0.6f, 0, 0.8f});
        ASSERT_GT(StepsUntilInactive(*this, b), 0);
        const Vector3 end{1 + 0.6f * 20, 2, 3 + 0.8f * 20};
        ExpectNear(b.transform().position(), end);
        EXPECT_TRUE(ShownImpacts().empty());  // nothing there to burst on
        world.StepFrames(60);
        EXPECT_EQ(notifications, 1);
        engine::Destroy(pool->gameObject());
        world.StepFrame();
    }
}

// A projectile without a collider of its own (a tracer) flies through everything: where its path
// meets something solid is where it bursts, or nowhere.
TEST_F(Projectiles, ExplodingFlightThatHitsNothingBurstsWhereItsPathFirstMeetsASolidCollider) {
    struct Case {
        const char* name;
        Vector3 direction;
        bool shooterAround;  // a solid box around the launch point, as the shooter's body
        bool bursts;
        Vector3 at;
    };
    const Vector3 down = Vector3{0, -0.1f, 1}.normalized();
    for (const Case& c : {Case{"level over the ground", {0, 0, 1}, false, false, {}},
                          Case{"down into the ground", down, false, true, {0, 0, 10}},
                          Case{"down from inside the shooter", down, true, true, {0, 0, 10}},
                          Case{"level from inside the shooter", {0, 0, 1}, true, false, {}}}) {
        SCOPED_TRACE(c.name);
        configure = [](BulletController& b) {
            b.directFire = true;
            b.shouldExplode = true;
        };
        MakePool();
        auto& ground = Wall({0, -0.5f, 0}, "Untagged", {60, 1, 60});
        engine::GameObject* shooter = c.shooterAround ? &Wall({0, 1, 0}) : nullptr;
        world.StepFrame();
        auto& b = Launch(tracer, {0, 1, 0}, c.direction);
        ASSERT_GT(StepsUntilInactive(*this, b), 0);
        auto impacts = ShownImpacts();
        ASSERT_EQ(impacts.size(), c.bursts ? 1u : 0u);
        if (c.bursts) ExpectNear(impacts[0]->transform().position(), c.at, 1e-2f);
        engine::Destroy(ground);
        if (shooter) engine::Destroy(*shooter);
        engine::Destroy(pool->gameObject());
        world.StepFrame();
    }
}

TEST_F(Projectiles, PassesThroughObjectsWithItsTagAndStopsAtAnyOther) {
    struct Case {
        const char* wallTag;
        bool stopsAtWall;
    };
    for (Case c : {Case{"Player", false}, Case{"Untagged", true}, Case{"Enemy", true}}) {
        SCOPED_TRACE(c.wallTag);
        notifications = 0;
        configure = [](BulletController& b) {
            b.directFire = true;
            b.tagToCheck = "Player";
        };
        MakePool();
        auto& friendly = Wall({0, 1, 4}, "Player");
        auto& wall = Wall({0, 1, 10}, c.wallTag);
        world.StepFrame();
        auto& b = Launch(bullet, {0, 1, 0});
        ASSERT_GT(StepsUntilInactive(*this, b), 0);
        EXPECT_EQ(notifications, 1);
        auto impacts = ShownImpacts();
        if (c.stopsAtWall) {
            // It stops where it first overlaps the wall's face at z = 9.5 (radius 0.1), without
            // shouldExplode the impact is still shown there.
            EXPECT_GT(b.transform().position().z, 9.4f);
            EXPECT_LT(b.transform().position().z, 10.0f);
            ASSERT_EQ(impacts.size(), 1u);
            ExpectNear(impacts[0]->transform().position(), b.transform().position());
        } else {
            EXPECT_NEAR(b.transform().position().z, 20, 1e-4);
            EXPECT_TRUE(impacts.empty());
        }
        for (auto* go : {&friendly, &wall, &pool->gameObject()}) engine::Destroy(*go);
        world.StepFrame();
    }
}

TEST_F(Projectiles, HitInTheLastStepOfAFlightNotifiesAndExplodesOnce) {
    // The last placement before the end is z = 19.6 (t = 0.98); a wall whose face is at 19.5 is
    // met in the step the flight would end in.
    configure = [](BulletController& b) {
        b.directFire = true;
        b.shouldExplode = true;
    };
    MakePool();
    Wall({0, 1, 20});
    world.StepFrame();
    auto& b = Launch(bullet, {0, 1, 0});
    EXPECT_EQ(StepsUntilInactive(*this, b), 51);
    world.StepFrames(5);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(ShownImpacts().size(), 1u);
}

TEST_F(Projectiles, ImpactGoesBackToThePoolOneSecondAfterItIsShown) {
    configure = [](BulletController& b) {
        b.directFire = true;
        b.shouldExplode = true;
    };
    MakePool();
    Wall({0, 1, 10});
    world.StepFrame();
    auto& b = Launch(bullet, {0, 1, 0});
    ASSERT_GT(StepsUntilInactive(*this, b), 0);
    ASSERT_EQ(ShownImpacts().size(), 1u);
    world.StepFrames(49);  // 0.98 s later
    EXPECT_EQ(ShownImpacts().size(), 1u);
    world.StepFrame();  // 1 s
    EXPECT_TRUE(ShownImpacts().empty());
}

/// The flight's end as the straight path shows it: placed at start on its first step and at
/// t = rate × 0.02 on its second, with rate = |end − start| / bulletSpeed.
Vector3 ObservedEnd(Projectiles& f, BulletController& b, Vector3 start) {
    f.world.StepFrames(2);
    const Vector3 moved = b.transform().position() - start;
    const float length = std::sqrt(moved.magnitude() * b.bulletSpeed / static_cast<float>(Projectiles::kStep));
    b.gameObject().SetActive(false);
    return start + moved.normalized() * length;
}

TEST_F(Projectiles, SpreadChangesEachAxisWithinItsBoundAndDirectFireNotAtAll) {
    struct Case {
        bool directFire;
        float spread;
    };
    for (Case c : {Case{false, 0.1f}, Case{false, 0.5f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "directFire " << c.directFire << " spread " << c.spread);
        configure = [&](BulletController& b) {
            b.directFire = c.directFire;
            b.spread = c.spread;
            b.bulletDistance = 10;
        };
        MakePool(1);
        const Vector3 aim = Vector3{1, 0, 1}.normalized();
        auto flights = [&](std::uint32_t seed) {
            engine::Random::InitState(seed);
            std::vector<Vector3> changes;
            for (int i = 0; i < 40; ++i) {
                auto& b = Launch(bullet, {0, 1, 0}, aim);
                changes.push_back((ObservedEnd(*this, b, {0, 1, 0}) - Vector3{0, 1, 0}) / 10.0f - aim);
            }
            return changes;
        };
        const auto changes = flights(7);
        float largest[3] = {0, 0, 0};
        for (Vector3 d : changes) {
            const float axes[3] = {d.x, d.y, d.z};
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::abs(axes[a]), c.spread + 2e-3f);
                largest[a] = std::max(largest[a], std::abs(axes[a]));
            }
        }
        for (float l : largest) {
            if (c.directFire) {
                EXPECT_LT(l, 2e-3f);
            } else {
                EXPECT_GT(l, c.spread * 0.5f);  // the spread is used on every axis
            }
        }
        // The engine's seed replays the same spread.
        const auto again = flights(7);
        for (std::size_t i = 0; i < changes.size(); ++i) ExpectNear(again[i], changes[i], 1e-5f);
        engine::Destroy(pool->gameObject());
        world.StepFrame();
    }
}

TEST_F(Projectiles, DeactivatedMidFlightStopsAndReactivatedFliesACleanFlightFromWhereItIs) {
    configure = [](BulletController& b) { b.directFire = true; };
    MakePool(1);
    auto& b = Launch(bullet, {0, 1, 0});
    ASSERT_EQ(StepsUntilInactive(*this, b), 51);
    ASSERT_EQ(notifications, 1);

    // Stopped halfway, it neither moves on nor notifies.
    Launch(bullet, {0, 1, 0});
    world.StepFrames(25);
    b.gameObject().SetActive(false);
    const Vector3 stoppedAt = b.transform().position();
    EXPECT_NEAR(stoppedAt.z, 9.6f, 1e-4);
    world.StepFrames(60);
    ExpectNear(b.transform().position(), stoppedAt);
    EXPECT_EQ(notifications, 1);

    // The next launch starts over from its own start, and may notify again.
    Launch(bullet, {5, 1, 0}, {-1, 0, 0});
    EXPECT_FALSE(b.alreadyTriggered);
    EXPECT_EQ(StepsUntilInactive(*this, b), 51);
    ExpectNear(b.transform().position(), {-15, 1, 0});
    EXPECT_EQ(notifications, 2);
}

TEST_F(Projectiles, ThrowResetsTheBodyWaitsAFrameThenPushesAlongItsForwardAndLiftsAndFalls) {
    configure = [](BulletController& b) {
        b.directFire = true;
        b.bulletDistance = 20;
        b.bulletSpeed = 5;  // rate 4
        b.upwardsModifier = 2;
        b.tagToCheck = "Player";
    };
    MakePool();
    auto& ground = Wall({0, -0.5f, 0}, "Untagged", {100, 1, 100});
    world.StepFrame();
    engine::GameObject* copy = pool->GetPooledObject(&grenade);
    auto& b = *copy->GetComponent<BulletController>();
    ASSERT_EQ(b.Body(), copy->GetComponent<engine::Rigidbody>());
    b.Body()->SetVelocity({0, 0, -30});  // left over from an earlier throw
    // Turned to face +x: the push follows the projectile's own forward.
    copy->transform().SetPositionAndRotation({0, 1, 0}, engine::Quaternion::Euler(0, 90, 0));
    b.ShouldFire = true;
    copy->SetActive(true);
    ExpectNear(b.Body()->velocity(), {0, 0, 0});
    world.StepFrame();  // the frame the throw waits, falling for one step
    ExpectNear(b.Body()->velocity(), {4, 2 - 9.81f * 0.02f, 0}, 1e-3f);
    EXPECT_EQ(notifications, 0);

    // Gravity brings it down onto the ground, where the hit ends the throw.
    const int steps = StepsUntilInactive(*this, b, 200);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(steps * Projectiles::kStep, 0.66, 0.1);  // vy 1.8 from 0.85 m over the ground
    EXPECT_EQ(notifications, 1);
    auto impacts = ShownImpacts();
    ASSERT_EQ(impacts.size(), 1u);
    const Vector3 landed = impacts[0]->transform().position();
    EXPECT_NEAR(landed.x, 4 * 0.66f, 0.4f);
    EXPECT_NEAR(landed.y, 0.15f, 0.1f);
    EXPECT_NEAR(landed.z, 0, 0.05f);
    engine::Destroy(ground);
}

TEST_F(Projectiles, ThrowLiftsAlongWorldUpHoweverTheProjectileIsPitchedOrTurned) {
    struct Case {
        float pitch, yaw;  // degrees; a negative pitch points the forward axis upwards
        Vector3 forward;   // the projectile's forward axis for that turn
    };
    const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
    const Case cases[] = {
        {0, 0, {0, 0, 1}},
        {0, 90, {1, 0, 0}},
        {-30, 0, {0, s30, c30}},
        {-30, 90, {c30, s30, 0}},
        {-30, 180, {0, s30, -c30}},
        {30, 270, {-c30, -s30, 0}},
    };
    configure = [](BulletController& b) {
        b.directFire = true;
        b.bulletDistance = 2;
        b.bulletSpeed = 1;  // rate 2, below the lift: a lift along a pitched-up body axis flies backwards
        b.upwardsModifier = 6;
    };
    MakePool();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
        engine::GameObject* copy = pool->GetPooledObject(&grenade);
        auto& b = *copy->GetComponent<BulletController>();
        copy->transform().SetPositionAndRotation({0, 50, 0}, engine::Quaternion::Euler(c.pitch, c.yaw, 0));
        ExpectNear(copy->transform().forward(), c.forward, 1e-4f);
        b.ShouldFire = true;
        copy->SetActive(true);
        world.StepFrame();
        const Vector3 v = b.Body()->velocity();
        ExpectNear(v, {2 * c.forward.x, 2 * c.forward.y + 6 - 9.81f * 0.02f, 2 * c.forward.z}, 1e-3f);
        // Never backwards: the horizontal part follows the horizontal forward.
        EXPECT_GE(v.x * c.forward.x + v.z * c.forward.z, 0);
        copy->SetActive(false);
        world.StepFrame();
    }
}

TEST_F(Projectiles, ThrowThatExplodesShowsTheImpactAtTheLaunchOnlyWhenLaunched) {
    configure = [](BulletController& b) {
        b.directFire = true;
        b.shouldExplode = true;
    };
    // Making the pool activates each copy once without a launch: that shows nothing.
    MakePool();
    EXPECT_TRUE(ShownImpacts().empty());
    Launch(grenade, {3, 1, 0});
    world.StepFrame();
    auto impacts = ShownImpacts();
    ASSERT_EQ(impacts.size(), 1u);
    ExpectNear(impacts[0]->transform().position(), {3, 1, 0}, 0.05f);
}

}  // namespace
