/*
 * Checks how a muzzle fires from an object pool, either as single projectiles or as one continuous
 * particle stream. The fixture makes the pool first and then builds muzzles, which look up a copy
 * of their template there when they fire or are enabled. Single shots are followed from the pooled
 * copy to the end of their flight. For streams, a journal shared by the copies records each
 * activation, which shows whether an old stream went back to the pool before a new one was taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/animation/ParticleSystem.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletFireController.h"
#include "tests/game/combat/ProjectileFixture.h"

namespace {

using engine::Vector3;
using outpost::BulletController;
using outpost::BulletFireController;

/// Notes each activation and deactivation of its object. The journal is shared: the world, which
/// outlives the fixture's members, deactivates the copies once more as it ends.
struct ActivationLog : engine::Component {
    explicit ActivationLog(std::shared_ptr<std::vector<std::string>> j) : journal(std::move(j)) {}
    std::shared_ptr<std::vector<std::string>> journal;
    void OnEnable() override { journal->push_back("OnEnable"); }
    void OnDisable() override { journal->push_back("OnDisable"); }
};

// Each axis is compared by itself, so the tolerance bounds one component and not the distance
// between the points.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Muzzles : outpost::testing::ProjectileFixture {
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    engine::Prefab stream{"Stream", [this](engine::GameObject& root) {
                              root.AddComponent<engine::ParticleSystem>().emissionRate = 30;
                              root.AddComponent<ActivationLog>(journal);
                          }};

    // The projectile settings have to be in place before the pool is made. The two stream copies
    // matter to the tests below: one can be in use elsewhere while the other is still free.
    Muzzles() {
        configure = [](BulletController& b) { b.directFire = true; };
        MakePool();
        pool->CreateObjectPool(&stream, 2, true);
        // Making the copies already switches them on and off, so the entries from that are dropped
        // here.
        journal->clear();
    }

    /// A muzzle at `at` facing `facing`, firing `bulletTemplate`, woken after it is configured.
    BulletFireController& Muzzle(const engine::Prefab& bulletTemplate, bool fireOnEnable, Vector3 at = {},
                                 engine::Quaternion facing = engine::Quaternion::identity()) {
        BulletFireController* muzzle = nullptr;
        // The fields are set inside the build, because a muzzle that fires on enable reads its
        // template and settings once it wakes.
        world.Build([&] {
            auto& go = engine::GameObject::Create("Muzzle");
            go.transform().SetPositionAndRotation(at, facing);
            muzzle = &go.AddComponent<BulletFireController>();
            muzzle->bulletTemplate = &bulletTemplate;
            muzzle->shouldFireOnEnable = fireOnEnable;
            muzzle->bulletSpeed = 3;
            muzzle->bulletSize = 0.25f;
            muzzle->bulletColor = {1, 0.5f, 0, 1};
            muzzle->collisionLayer = 1 << 4;
        });
        return *muzzle;
    }
};

// Aim and flight are separate. The shot is turned to face the marker, while its direction stays
// the muzzle's forward. The marker itself is moved to the muzzle's height: at {10, 5, 7} with the
// muzzle at y = 1, it ends at {10, 1, 7}.
TEST_F(Muzzles, FireOneBulletPlacesTheProjectileAtTheMuzzleAndAimsAtTheMarkerAtItsHeight) {
    const Vector3 at{2, 1, 3};
    const auto facing = engine::Quaternion::Euler(0, 90, 0);
    for (bool withMarker : {false, true}) {
        SCOPED_TRACE(withMarker);
        auto& muzzle = Muzzle(bullet, false, at, facing);
        auto& marker = engine::GameObject::Create("Marker");
        marker.transform().SetPosition({10, 5, 7});
        if (withMarker) muzzle.targetObject = &marker;

        muzzle.FireOneBullet();
        // Both passes expect the first copy in the list, so the shot of the first pass must be
        // inactive again before the second one fires.
        engine::GameObject* shot = pool->pools.at(&bullet).GOList[0].get();
        ASSERT_TRUE(shot->activeSelf());
        auto& b = *shot->GetComponent<BulletController>();
        EXPECT_TRUE(b.ShouldFire);
        ExpectNear(b.Direction(), muzzle.transform().forward());
        ExpectNear(shot->transform().position(), at);
        if (withMarker) {
            ExpectNear(marker.transform().position(), {10, 1, 7});
            ExpectNear(shot->transform().forward(), (Vector3{10, 1, 7} - at).normalized());
        } else {
            ExpectNear(marker.transform().position(), {10, 5, 7});
            ExpectNear(shot->transform().forward(), muzzle.transform().forward());
        }
        // It flies along the muzzle's forward whichever way it was turned.
        world.StepFrames(60);
        // The muzzle faces +x, so from {2, 1, 3} a flight of 20 ends at {22, 1, 3}. Sixty frames
        // outlast the 51 steps it takes.
        ExpectNear(shot->transform().position(), at + muzzle.transform().forward() * 20, 1e-3f);
        for (auto* go : {&muzzle.gameObject(), &marker}) engine::Destroy(*go);
        world.StepFrame();
    }
}

// Covers two ways to get no copy: a template no pool was made for, and a pool of one that may not
// grow and whose only copy is active.
TEST_F(Muzzles, FireOneBulletWithoutAFreeCopyWarnsAndFiresNothing) {
    engine::Prefab unpooled{"Unpooled", nullptr};
    engine::Prefab full{"Full", [](engine::GameObject& root) { root.AddComponent<BulletController>(); }};
    pool->CreateObjectPool(&full, 1, false);
    pool->GetPooledObject(&full)->SetActive(true);
    for (const engine::Prefab* which : {&unpooled, &full}) {
        SCOPED_TRACE(which->name);
        world.ClearLog();
        Muzzle(*which, false).FireOneBullet();
        EXPECT_TRUE(world.Logged("BulletFireController: no free pooled copy of " + which->name));
    }
}

TEST_F(Muzzles, StreamStartsAtTheEndOfTheFrameConfiguredAndUnderTheMuzzle) {
    auto& muzzle = Muzzle(stream, true, {1, 2, 3}, engine::Quaternion::Euler(0, 45, 0));
    // Enabling the muzzle does not start the stream at once; the handle stays empty until a frame
    // has run.
    EXPECT_FALSE(muzzle.bullet);
    world.StepFrame();
    ASSERT_TRUE(muzzle.bullet);
    engine::ParticleSystem& s = *muzzle.bullet;
    EXPECT_EQ(s.gameObject().parent(), &muzzle.gameObject());
    ExpectNear(s.transform().localPosition(), {});
    ExpectNear(s.transform().forward(), muzzle.transform().forward());
    EXPECT_EQ(s.startColor, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(s.speedModifier, 3);
    EXPECT_EQ(s.sizeMultiplier, 0.25f);
    EXPECT_EQ(s.collisionMask, 1 << 4);
    EXPECT_TRUE(s.gameObject().activeSelf());
    EXPECT_TRUE(s.isEmitting());
    // Ten frames are 0.2 s, enough for about six particles at 30 a second.
    world.StepFrames(10);
    EXPECT_GT(s.particleCount(), 0);
}

TEST_F(Muzzles, StoppingOrDisablingEndsEmissionAndTheNextStreamReplacesTheOld) {
    enum class How { StopFiring, Disable };
    for (How how : {How::StopFiring, How::Disable}) {
        SCOPED_TRACE(how == How::StopFiring ? "StopFiring" : "disable");
        auto& muzzle = Muzzle(stream, true);
        world.StepFrame();
        ASSERT_TRUE(muzzle.bullet);
        // Keeps hold of the old stream itself, since the muzzle's handle may refer to another one
        // later.
        engine::ParticleSystem* first = muzzle.bullet.get();
        journal->clear();
        if (how == How::StopFiring) {
            muzzle.StopFiring();
        } else {
            muzzle.SetEnabled(false);
        }
        EXPECT_FALSE(first->isEmitting());
        EXPECT_TRUE(first->gameObject().activeSelf());  // still out of the pool
        EXPECT_TRUE(journal->empty());

        // After StopFiring the muzzle is still enabled, so it has to go off and on again to start
        // a stream. After Disable the first of these calls changes nothing.
        muzzle.SetEnabled(false);
        muzzle.SetEnabled(true);
        world.StepFrame();
        // The old stream went back to the pool, which handed the same copy out again.
        EXPECT_EQ(*journal, (std::vector<std::string>{"OnDisable", "OnEnable"}));
        // The order in the journal is the point: had the new copy been taken before the old one
        // was returned, OnEnable would come first.
        ASSERT_TRUE(muzzle.bullet);
        EXPECT_TRUE(muzzle.bullet->isEmitting());
        engine::Destroy(muzzle.gameObject());
        world.StepFrame();
    }
}

TEST_F(Muzzles, AStreamAnotherMuzzleTookIsNotPutBack) {
    // A switched-off muzzle leaves its stream inactive in the hierarchy: free for the pool.
    auto& first = Muzzle(stream, true, {0, 0, 0});
    world.StepFrame();
    engine::ParticleSystem* taken = first.bullet.get();
    // The stream is a child of this muzzle, so it goes inactive along with it while the muzzle
    // still counts it as its own.
    first.gameObject().SetActive(false);
    auto& second = Muzzle(stream, true, {5, 0, 0});
    world.StepFrame();
    ASSERT_EQ(second.bullet.get(), taken);
    ASSERT_EQ(taken->gameObject().parent(), &second.gameObject());

    // Waking again, the first muzzle would normally return its previous stream. That one now sits
    // under the second muzzle and must keep running, so the first has to take the pool's other
    // copy.
    first.gameObject().SetActive(true);
    world.StepFrame();
    EXPECT_TRUE(taken->gameObject().activeSelf());
    EXPECT_TRUE(taken->isEmitting());
    ASSERT_TRUE(first.bullet);
    EXPECT_NE(first.bullet.get(), taken);
    EXPECT_EQ(first.bullet->gameObject().parent(), &first.gameObject());
}

}  // namespace
