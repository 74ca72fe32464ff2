/*
 * Drives vehicle enemies through the health and killed events and checks when they die, what they
 * turn and when they stop listening. Tests build vehicles with Vehicle(), raise amounts on the
 * health event naming a vehicle's object, or call KillEnemy directly, then read flags, active
 * states and the number of death calls. The vehicles and bars of one test share the same events,
 * so each must tell from the named object whether a raise concerns it. Attacking shows only after
 * a frame has been stepped.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "game/combat/HealthSliderController.h"
#include "game/combat/VehicleAIController.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::VehicleAIController;

/// A vehicle (health 200) at (0, 0, 0) with a turret, a firing effect, a health bar and a death
/// call that counts its runs.
struct Vehicles : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::SceneObjectIntEvent& health =
        world.engine().assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
    outpost::SceneObjectEvent& killed = world.engine().assets().Get<outpost::SceneObjectEvent>("CharacterKilledEvent");
    int deathCalls = 0;

    // Wires everything inside one Build, so the vehicle wakes with its events, target and health
    // already set. A null target gives an idle vehicle. It may be called more than once in a test;
    // deathCalls then sums over all the vehicles built.
    VehicleAIController& Vehicle(GameObject* target = nullptr) {
        VehicleAIController* vehicle = nullptr;
        world.Build([&] {
            auto& root = GameObject::Create("Vehicle");
            auto& turret = GameObject::Create("Turret", &root);
            turret.transform().SetLocalPosition({0, 1.5f, 0});
            auto& effect = GameObject::Create("MuzzleFlash", &turret);
            auto& ui = GameObject::Create("EnemyUI");  // outside the vehicle, so its hiding shows
            auto& bar = GameObject::Create("Bar", &ui).AddComponent<outpost::HealthSliderController>();
            bar.slider = &bar.gameObject().AddComponent<engine::Image>();
            bar.CharacterHealthDecreasedEvent = &health;
            vehicle = &root.AddComponent<VehicleAIController>();
            vehicle->CharacterHealthDecreasedEvent = &health;
            vehicle->CharacterKilledEvent = &killed;
            vehicle->characterModel = &turret;
            vehicle->objectToEnable = &effect;
            vehicle->enemyUI = &ui;
            vehicle->maxHealth = 200;
            vehicle->damagePerSecond = 20;
            vehicle->invokeOnDeath.Add([this] { ++deathCalls; });
            vehicle->Target = target;
        });
        return *vehicle;
    }
};

TEST_F(Vehicles, DeathSwitchesItOffRunsTheDeathCallsOnceAndHidesTheBar) {
    auto& target = GameObject::Create("Target");
    target.transform().SetPosition({5, 0, 0});
    auto& vehicle = Vehicle(&target);
    // The effect has to be seen on first, or finding it off after the death would prove nothing.
    world.StepFrame();
    ASSERT_TRUE(vehicle.objectToEnable->activeSelf());
    // Health of exactly 0 is still alive: 200 - 200 = 0 leaves the vehicle running, and the next
    // single point takes it to -1 and kills it.
    health.Raise(&vehicle.gameObject(), 200);
    EXPECT_FALSE(vehicle.IsDead);
    EXPECT_EQ(deathCalls, 0);
    health.Raise(&vehicle.gameObject(), 1);
    EXPECT_TRUE(vehicle.IsDead);
    EXPECT_FALSE(vehicle.gameObject().activeSelf());
    EXPECT_FALSE(vehicle.objectToEnable->activeSelf());
    EXPECT_FALSE(vehicle.enemyUI->activeSelf());
    EXPECT_EQ(deathCalls, 1);
    health.Raise(&vehicle.gameObject(), 5);  // announced dead again: it has died already
    vehicle.KillEnemy();
    EXPECT_EQ(deathCalls, 1);
}

TEST_F(Vehicles, ClearingAnAreaKillsItWithoutAHitAndItNeverComesBack) {
    auto& vehicle = Vehicle();
    vehicle.KillEnemy();
    EXPECT_TRUE(vehicle.IsDead);  // so a later sweep skips it
    EXPECT_EQ(deathCalls, 1);
    // Respawning has no effect on a vehicle: the dead flag stays set, and the object and its bar
    // stay hidden.
    vehicle.RespawnEnemy();
    EXPECT_TRUE(vehicle.IsDead);
    EXPECT_FALSE(vehicle.gameObject().activeSelf());
    EXPECT_FALSE(vehicle.enemyUI->activeSelf());
}

TEST_F(Vehicles, AttackingTurnsOnlyTheTurretToTheTargetAndShowsTheEffect) {
    auto& target = GameObject::Create("Target");
    // Height is dropped from the aim: (-3, 7, 4) flattens to (-3, 0, 4), whose length is 5, giving
    // the unit direction (-0.6, 0, 0.8) expected below.
    target.transform().SetPosition({-3, 7, 4});
    auto& vehicle = Vehicle(&target);
    world.StepFrame();
    EXPECT_TRUE(vehicle.objectToEnable->activeSelf());
    EXPECT_LT((vehicle.characterModel->transform().forward() - Vector3(-0.6f, 0, 0.8f)).magnitude(), 1e-5f);
    EXPECT_EQ(vehicle.transform().forward(), Vector3(0, 0, 1));
    auto& idle = Vehicle();
    // Switched on by hand, so the next frame has something to turn off for a vehicle without a
    // target.
    idle.objectToEnable->SetActive(true);
    world.StepFrame();
    EXPECT_FALSE(idle.objectToEnable->activeSelf());
}

TEST_F(Vehicles, HealsHaveNoCeilingAndOthersHitsAreIgnored) {
    auto& vehicle = Vehicle();
    auto& other = Vehicle();
    // A negative amount on the decreased event heals: 200 - (-20) = 220, which is above maxHealth.
    // The 999 that follows would kill this vehicle if it did not check whose hit it is.
    health.Raise(&vehicle.gameObject(), -20);
    health.Raise(&other.gameObject(), 999);
    EXPECT_EQ(vehicle.CurrentHealth, 220);
    EXPECT_FALSE(vehicle.IsDead);
    // The bar reads 200 while the vehicle itself holds 220.
    EXPECT_EQ(vehicle.enemyUI->GetComponentInChildren<outpost::HealthSliderController>()->currentValue, 200);
}

TEST_F(Vehicles, StopListeningWhenDestroyed) {
    auto& vehicle = Vehicle();
    auto& other = GameObject::Create("Other");
    engine::Handle<GameObject> object = &vehicle.gameObject();
    // Counted after the vehicle was built, so its destruction alone accounts for the drop of one.
    // The count is read again after a frame, when the destroyed object is gone.
    const std::size_t killedListeners = killed.subscriberCount();
    engine::Destroy(*object);
    world.StepFrame();
    EXPECT_EQ(killed.subscriberCount(), killedListeners - 1);
    // Neither may reach the freed vehicle, whatever object they name.
    health.Raise(object, 500);
    health.Raise(&other, 500);
    killed.Raise(&other);
    EXPECT_EQ(deathCalls, 0);
}

}  // namespace
