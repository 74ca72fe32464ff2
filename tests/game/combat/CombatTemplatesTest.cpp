#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/DestroyWithPhysics.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/HealthSliderController.h"
#include "game/combat/VehicleAIController.h"
#include "game/squad/PlayerAIController.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;

/// The shipped level with its ground, and the shipped templates placed on it.
struct CombatTemplates : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::SceneObjectIntEvent& health =
        world.engine().assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
    int steps = 0;
    engine::Subscription counting = world.engine().AddFixedStepHook([this](double) { ++steps; });

    CombatTemplates() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    GameObject& Place(const std::string& name, Vector3 at) {
        auto& documents = world.engine().scenes().documents();
        engine::DocumentBuilder asker(documents, "test");
        return engine::Instantiate(documents.Template(name, asker), at, engine::Quaternion::identity());
    }
    void StepPhysics(int n) {
        const int until = steps + n;
        while (steps < until) world.StepFrame();
    }
    static outpost::HealthSliderController& Bar(GameObject& holder) {
        return *holder.GetComponentInChildren<outpost::HealthSliderController>(true);
    }
};

TEST_F(CombatTemplates, TroopsShowTheirHealthOnABarFacingTheCamera) {
    auto* hero = GameObject::FindWithTag("Player")->GetComponentInChildren<outpost::PlayerAIController>();
    ASSERT_NE(hero, nullptr);
    auto& bar = Bar(*hero->healthUI);
    EXPECT_EQ(bar.Owner(), &hero->gameObject());
    EXPECT_EQ(bar.MaxValue(), hero->MaxHealth());
    EXPECT_FLOAT_EQ(bar.slider->fillAmount, 1.0f);
    health.Raise(&hero->gameObject(), hero->MaxHealth() / 2);
    EXPECT_NEAR(bar.slider->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(hero->healthUI->GetComponent<engine::Canvas>()->renderMode, engine::Canvas::RenderMode::WorldSpace);
    hero->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    world.StepFrame();
    const Vector3 facing = hero->healthUI->transform().forward();
    EXPECT_LT((facing - engine::Camera::main()->transform().forward()).magnitude(), 1e-3f);
    for (const char* name : {"Rifleman", "Autorifleman", "Marksman"}) {
        SCOPED_TRACE(name);
        auto* troop = Place(name, {3, 0, 3}).GetComponent<outpost::PlayerAIController>();
        EXPECT_EQ(Bar(*troop->healthUI).Owner(), &troop->gameObject());
        EXPECT_EQ(Bar(*troop->healthUI).MaxValue(), troop->MaxHealth());
    }
}

TEST_F(CombatTemplates, TheEnemySoldierFallsAsACorpseAndComesBack) {
    auto& object = Place("EnemySoldier", {4, 0, 6});
    auto* enemy = object.GetComponent<outpost::EnemyAIController>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(Bar(object).healthLabel->text, std::to_string(enemy->MaxHealth()));
    enemy->Target = GameObject::FindWithTag("Player");
    enemy->StartAttacking();
    EXPECT_TRUE(enemy->objectToEnable->activeInHierarchy());
    health.Raise(&object, enemy->MaxHealth() + 1);
    GameObject* corpse = object.transform().Find("CloneBody") ? &object.transform().Find("CloneBody")->gameObject() : nullptr;
    ASSERT_NE(corpse, nullptr);
    EXPECT_FALSE(enemy->characterModel->activeSelf());
    EXPECT_FALSE(enemy->enemyUI->activeSelf());
    const Vector3 standing = corpse->transform().position();
    StepPhysics(50);  // a second: it has fallen over
    EXPECT_GT((corpse->transform().position() - standing).magnitude(), 0.2f);
    enemy->RespawnEnemy();
    EXPECT_TRUE(enemy->characterModel->activeSelf());
    EXPECT_TRUE(enemy->enemyUI->activeSelf());
    EXPECT_FALSE(enemy->objectToEnable->activeSelf());
    EXPECT_EQ(Bar(object).healthLabel->text, std::to_string(enemy->MaxHealth()));
}

TEST_F(CombatTemplates, TheEnemyVehicleSwitchesOffAtDeath) {
    auto& object = Place("EnemyVehicle", {-4, 0, 6});
    auto* vehicle = object.GetComponent<outpost::VehicleAIController>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(Bar(object).MaxValue(), vehicle->MaxHealth());
    health.Raise(&object, vehicle->MaxHealth() + 1);
    EXPECT_TRUE(vehicle->IsDead);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(CombatTemplates, TheCratesFlyApartAndAreRestored) {
    auto& object = Place("DestructibleCrates", {0, 0, 8});
    auto* prop = object.GetComponent<outpost::DestroyWithPhysics>();
    ASSERT_NE(prop, nullptr);
    ASSERT_GE(prop->childsInitialPositions.size(), 3u);
    StepPhysics(5);
    std::vector<Vector3> places;
    for (auto& [piece, marker] : prop->childsInitialPositions) places.push_back(piece->transform().position());
    prop->KillEnemy();
    StepPhysics(10);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_GT(prop->childsInitialPositions[i].first->transform().position().y, places[i].y + 0.5f) << i;
    prop->RespawnEnemy();
    StepPhysics(10);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_LT((prop->childsInitialPositions[i].first->transform().position() - places[i]).magnitude(), 1e-3f) << i;
}

}  // namespace
