/*
 * Loads a level from a JSON document that pools four projectile templates and gives three muzzles
 * one template each, then checks that these names and settings resolve into working objects. The
 * test finds the shared pool, looks at the gun's running stream, fires the rifle and the thrower
 * once, and judges the outcome by which pooled copies are still active.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/documents/DocumentLibrary.h"
#include "game/combat/BulletController.h"
#include "game/combat/BulletFireController.h"
#include "game/combat/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::BulletController;
using outpost::BulletFireController;
using outpost::ObjectPool;
using outpost::testing::TestWorld;

// A range that pools the shipped projectile templates, as a level does.
constexpr const char* kRange = R"({"objects": [
  {"name": "Pool", "components": [{"component": "outpost::ObjectPool", "itemsToPool": [
    {"objectToPool": "BulletImpact", "amountToPool": 4},
    {"objectToPool": "Bullet", "amountToPool": 4},
    {"objectToPool": "Grenade", "amountToPool": 1, "shouldExpand": false},
    {"objectToPool": "BulletStream", "amountToPool": 1}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"component": "engine::BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Rifle", "position": [0, 3, 0], "components": [
    {"component": "outpost::BulletFireController", "bulletTemplate": "Bullet", "shouldFireOnEnable": false}]},
  {"name": "Thrower", "position": [0, 1.5, 0], "components": [
    {"component": "outpost::BulletFireController", "bulletTemplate": "Grenade", "shouldFireOnEnable": false}]},
  {"name": "Gun", "position": [0, 1, 0], "components": [
    {"component": "outpost::BulletFireController", "bulletTemplate": "BulletStream",
     "bulletSpeed": 2, "bulletSize": 0.5, "bulletColor": [1, 0, 0, 1], "collisionLayer": 1}]}
]})";

TEST(ProjectileTemplates, ALevelPoolsThemAndItsMuzzlesFireThem) {
    TestWorld world;
    world.engine().scenes().documents().AddScene("Range", kRange);
    world.engine().scenes().LoadScene("Range");
    world.StepFrames(2);
    ObjectPool* pool = ObjectPool::SharedInstance();
    ASSERT_NE(pool, nullptr);
    // The pools are keyed by prefab, so four distinct templates in the document give four entries.
    EXPECT_EQ(pool->pools.size(), 4u);

    auto muzzle = [](const char* name) { return engine::GameObject::Find(name)->GetComponent<BulletFireController>(); };
    // The gun's stream runs with its settings.
    engine::ParticleSystem* stream = muzzle("Gun")->bullet.get();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->isEmitting());
    EXPECT_EQ(stream->speedModifier, 2);

    // The rifle's bullet flies its 20 m and ends in the air, where it has nothing to burst on; the
    // grenade lands, explodes and is spent.
    muzzle("Rifle")->FireOneBullet();
    muzzle("Thrower")->FireOneBullet();
    engine::GameObject* shot = nullptr;
    // The test knows templates by name while the pool keys them by prefab, hence the scan. No
    // bullet has been taken yet, so the first copy should be the one fired; the active check below
    // confirms it.
    for (auto& [prefab, list] : pool->pools) {
        if (prefab->name == "Bullet") shot = list.GOList[0].get();
    }
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->activeSelf());
    // The ground's top lies at y = 0 (centre -0.5, height 1). A shot from y = 3 sinks about 2 m at
    // most through its spread, so it stays clear.
    world.StepSeconds(1.5);
    EXPECT_FALSE(shot->activeSelf());
    // The tolerance is 20 m times the spread of 0.1, which is 2 m, plus a sliver for rounding.
    EXPECT_NEAR(shot->transform().position().z, 20, 2.0 + 1e-3);  // with its spread of 0.1 per axis
    // Counted over the whole impact list, so a total of 1 also shows that the rifle's bullet left
    // none.
    int impacts = 0;
    for (auto& [prefab, list] : pool->pools) {
        if (prefab->name == "Grenade") {
            EXPECT_FALSE(list.GOList[0]->activeSelf()) << "the grenade is still flying";
        }
        if (prefab->name != "BulletImpact") continue;
        for (auto& copy : list.GOList) impacts += copy->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(impacts, 1);  // where the grenade landed
}

}  // namespace
