/*
 * Runs the shipped combat templates inside the shipped level and checks them as a whole: health
 * bars, deaths, corpses, respawns and shooting. The fixture loads the level, and the tests place
 * templates by name and drive them through the same event assets and key input the game listens
 * to. Damage is dealt by raising the health event with an object and an amount, and shots are
 * observed by watching for tracers during a stretch of time. Physics results are awaited in
 * counted physics steps rather than in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/DestroyWithPhysics.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/HealthSliderController.h"
#include "game/combat/VehicleAIController.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/GameEvents.h"
#include "tests/game/combat/ShotWatch.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;

/// The shipped level with its ground, and the shipped templates placed on it.
struct CombatTemplates : ::testing::Test {
    outpost::testing::TestWorld world;
    // Raising this event with an object and an amount takes that much health from it. The tests
    // use it for damage because the shots themselves take none.
    outpost::SceneObjectIntEvent& health =
        world.engine().assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
    // Counts physics steps through the hook below, so that waiting does not depend on how many of
    // them a frame holds.
    int steps = 0;
    engine::Subscription counting = world.engine().AddFixedStepHook([this](double) { ++steps; });

    // The tests look up the level's objects by tag and name, so the level gets two frames before
    // they begin.
    CombatTemplates() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    // Objects are placed unrotated, facing +z. A test whose target lies in another direction
    // therefore also shows that the shooter turned towards it.
    GameObject& Place(const std::string& name, Vector3 at) {
        auto& documents = world.engine().scenes().documents();
        engine::DocumentBuilder asker(documents, "test");
        return engine::Instantiate(documents.Template(name, asker), at, engine::Quaternion::identity());
    }
    // Steps whole frames until at least n more physics steps have run; a frame holding several
    // steps can overshoot.
    void StepPhysics(int n) {
        const int until = steps + n;
        while (steps < until) world.StepFrame();
    }
    // The result is not checked for null, so the holder must have a bar on itself or below it.
    static outpost::HealthSliderController& Bar(GameObject& holder) {
        return *holder.GetComponentInChildren<outpost::HealthSliderController>(true);
    }
    outpost::testing::ShotsSeen WatchShots(const std::string& shot, float seconds, Vector3 facing) {
        return outpost::testing::WatchShots(world, shot, seconds, facing);
    }
    // A bare object with nothing but a position, to be aimed at.
    static GameObject& Marker(Vector3 at) {
        auto& marker = GameObject::Create("Marker");
        marker.transform().SetPosition(at);
        return marker;
    }
    /// Leaves the level's own shooters (the range's troops, the commander's hero) out of the tests' count of shots.
    static void QuietTheLevel() {
        GameObject::Find("Missions")->SetActive(false);
        GameObject::FindWithTag("Player")->SetActive(false);
    }
    // Does half a tap: false presses the key and true releases it, each followed by one frame in
    // which the game can see the change. A full tap takes both calls, in that order.
    void TapSpace(bool release) {
        world.engine().input().SetKey(engine::KeyCode::Space, !release);
        world.StepFrame();
    }
};

TEST_F(CombatTemplates, TroopsShowTheirHealthOnABarFacingTheCamera) {
    auto* hero = GameObject::FindWithTag("Player")->GetComponentInChildren<outpost::PlayerAIController>();
    ASSERT_NE(hero, nullptr);
    auto& bar = Bar(*hero->healthUI);
    EXPECT_EQ(bar.Owner(), &hero->gameObject());
    EXPECT_EQ(bar.MaxValue(), hero->MaxHealth());
    EXPECT_FLOAT_EQ(bar.slider->fillAmount, 1.0f);
    // The halving is in whole numbers, hence the tolerance: a maximum of 101 would lose 50 and
    // leave 51 / 101, about 0.505.
    health.Raise(&hero->gameObject(), hero->MaxHealth() / 2);
    EXPECT_NEAR(bar.slider->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(hero->healthUI->GetComponent<engine::Canvas>()->renderMode, engine::Canvas::RenderMode::WorldSpace);
    // Turns the hero away so that a bar merely carried along by its parent would no longer match
    // the camera.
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

// Follows one soldier through attack, death and respawn. At death its model and bar are hidden and
// a body appears as a child named CloneBody; respawning shows both again.
TEST_F(CombatTemplates, TheEnemySoldierFallsAsACorpseAndComesBack) {
    auto& object = Place("EnemySoldier", {4, 0, 6});
    auto* enemy = object.GetComponent<outpost::EnemyAIController>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(Bar(object).healthLabel->text, std::to_string(enemy->MaxHealth()));
    enemy->Target = GameObject::FindWithTag("Player");
    enemy->StartAttacking();
    EXPECT_TRUE(enemy->objectToEnable->activeInHierarchy());
    // One more than the maximum leaves no doubt about death at exactly zero.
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
    // A respawned soldier is not attacking: what StartAttacking switched on is off again.
    EXPECT_FALSE(enemy->objectToEnable->activeSelf());
    EXPECT_EQ(Bar(object).healthLabel->text, std::to_string(enemy->MaxHealth()));
}

TEST_F(CombatTemplates, TheEnemyVehicleSwitchesOffAtDeath) {
    auto& object = Place("EnemyVehicle", {-4, 0, 6});
    auto* vehicle = object.GetComponent<outpost::VehicleAIController>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(Bar(object).MaxValue(), vehicle->MaxHealth());
    // Unlike the soldier, which hides its model and bar but stays active itself, the vehicle
    // switches off its whole object.
    health.Raise(&object, vehicle->MaxHealth() + 1);
    EXPECT_TRUE(vehicle->IsDead);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(CombatTemplates, TheCratesFlyApartAndAreRestored) {
    auto& object = Place("DestructibleCrates", {0, 0, 8});
    auto* prop = object.GetComponent<outpost::DestroyWithPhysics>();
    ASSERT_NE(prop, nullptr);
    ASSERT_GE(prop->childsInitialPositions.size(), 3u);
    // The pieces settle first, so that the recorded places are those at rest and not those at
    // which they were created.
    StepPhysics(5);
    std::vector<Vector3> places;
    for (auto& [piece, marker] : prop->childsInitialPositions) places.push_back(piece->transform().position());
    prop->KillEnemy();
    // Ten steps are 0.2 s. Rising more than 0.5 in that time takes an average upward speed above
    // 2.5 a second, so a slight nudge does not pass.
    StepPhysics(10);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_GT(prop->childsInitialPositions[i].first->transform().position().y, places[i].y + 0.5f) << i;
    prop->RespawnEnemy();
    // The wait comes before the comparison on purpose: a piece restored to its place but still
    // carrying speed from the blast would have drifted off by more than a thousandth.
    StepPhysics(10);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_LT((prop->childsInitialPositions[i].first->transform().position() - places[i]).magnitude(), 1e-3f) << i;
}

TEST_F(CombatTemplates, AnAttackingEnemyFiresAlongItsFacingUntilItFalls) {
    QuietTheLevel();
    for (const char* name : {"EnemySoldier", "EnemyVehicle"}) {
        SCOPED_TRACE(name);
        auto& object = Place(name, {-8, 0, -6});
        auto* enemy = object.GetComponent<outpost::EnemyKillable>();
        ASSERT_NE(enemy, nullptr);
        // An empty facing is passed where only the presence of shots matters and their direction
        // is not looked at.
        EXPECT_EQ(WatchShots("EnemyTracer", 1, {}).most, 0) << "fires before it has a target";
        // The target has to be set before the attack starts, and lies along +x while the enemy was
        // placed facing +z.
        enemy->Target = &Place("Rifleman", {0, 0, -6});  // to its east
        enemy->StartAttacking();
        const auto seen = WatchShots("EnemyTracer", 1, Vector3::right());
        EXPECT_GE(seen.most, 1);
        EXPECT_GE(seen.along, 1) << "no shot flew towards the target";
        health.Raise(&object, enemy->MaxHealth() + 1);
        // Without this pause, tracers fired before death could still be in the air and be counted
        // as new shots.
        world.StepSeconds(1);  // the last shots land
        EXPECT_EQ(WatchShots("EnemyTracer", 1, {}).most, 0) << "still firing when dead";
    }
}

TEST_F(CombatTemplates, ShotsTakeNoHealth) {
    QuietTheLevel();
    auto* troop = Place("Rifleman", {0, 0, -6}).GetComponent<outpost::PlayerAIController>();
    auto& object = Place("EnemySoldier", {-8, 0, -6});
    auto* enemy = object.GetComponent<outpost::EnemyAIController>();
    enemy->Target = &troop->gameObject();
    enemy->StartAttacking();
    // Counts every raise of the health event, whoever it is for, so a hit on the shooter would
    // show as well.
    int hits = 0;
    auto hitCount = health.Subscribe([&](engine::Handle<GameObject>, int) { ++hits; });
    // A shot towards the troop has to be seen first; otherwise the zero hits below would prove
    // nothing.
    EXPECT_GE(WatchShots("EnemyTracer", 1, Vector3::right()).along, 1);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(troop->CurrentHealth, troop->MaxHealth());
    EXPECT_EQ(enemy->CurrentHealth, enemy->MaxHealth());
}

TEST_F(CombatTemplates, AWorkingTroopFiresAtItsMissionObjectUntilWorkStopsOrItFalls) {
    QuietTheLevel();
    auto& entered = world.engine().assets().Get<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent");
    auto& exited = world.engine().assets().Get<outpost::IntEvent>("MissionExitedEvent");
    auto& object = Marker({-8, 0, -20});  // due south of the troops
    struct Case {
        const char* troop;
        bool dies;  // otherwise its work is stopped
    };
    // Each troop gets a mission number of its own, from 901 to 904, so that entering and leaving
    // never refer to an earlier case's mission.
    int mission = 900;
    for (Case c : {Case{"Rifleman", false}, Case{"Autorifleman", true}, Case{"Marksman", false}, Case{"Hero", true}}) {
        SCOPED_TRACE(c.troop);
        auto* troop = Place(c.troop, {-8, 0, -8}).GetComponent<outpost::PlayerAIController>();
        ASSERT_NE(troop, nullptr);
        entered.Raise(outpost::MissionType::SHOOTING, ++mission, &object);
        EXPECT_EQ(WatchShots("Tracer", 0.5f, {}).most, 0) << "fires before work starts";
        // Entering the mission is not enough to open fire; a tap of the space key starts the work,
        // and pressing it again stops it.
        TapSpace(false);
        TapSpace(true);
        const auto seen = WatchShots("Tracer", 1.5f, Vector3(0, 0, -1));
        EXPECT_GE(seen.most, 1);
        EXPECT_GE(seen.along, 1) << "no shot flew towards the mission object";
        if (c.dies) {
            health.Raise(&troop->gameObject(), troop->MaxHealth() + 1);
        } else {
            TapSpace(false);
        }
        world.StepSeconds(1);
        EXPECT_EQ(WatchShots("Tracer", 1, {}).most, 0) << "still firing";
        // Releases the key that was pressed to stop the work. After a death it is already up, and
        // this only passes a frame.
        TapSpace(true);
        exited.Raise(mission);
        // The next troop is placed on the same spot and listens to the same key, so this one is
        // taken out first.
        troop->gameObject().SetActive(false);
    }
}

TEST_F(CombatTemplates, TheFallenLieOnTheGroundWhereTheyStood) {
    struct Case {
        const char* name;
        Vector3 at;
    };
    // Earlier bodies stay in the world, so the cases stand well apart from one another.
    for (Case c : {Case{"EnemySoldier", {4, 0, 6}}, Case{"EnemySoldier", {-6, 0, 14}}, Case{"Rifleman", {2, 0, -4}},
                   Case{"Marksman", {-3, 0, 10}}}) {
        SCOPED_TRACE(c.name);
        auto& object = Place(c.name, c.at);
        // Off to one side, so that an enemy has a direction to turn to before it dies. Troops do
        // not use it.
        GameObject* facing = &Marker(c.at + Vector3(3, 0, -2));
        if (auto* enemy = object.GetComponent<outpost::EnemyAIController>()) {
            enemy->Target = facing;
            enemy->StartAttacking();
        }
        world.StepFrame();
        // Far above the health of these templates, so one amount serves for soldiers and troops
        // alike.
        health.Raise(&object, 1000000);
        world.StepFrame();
        auto* troop = object.GetComponent<outpost::PlayerAIController>();
        // The body is found in two ways: a troop holds a reference to its ragdoll, while an
        // enemy's is its CloneBody child. Null means that no body appeared.
        engine::Transform* found = troop ? troop->troopRagdoll ? &troop->troopRagdoll->transform() : nullptr
                                 : object.transform().Find("CloneBody");
        ASSERT_NE(found, nullptr);
        GameObject& body = found->gameObject();
        EXPECT_TRUE(body.activeInHierarchy());
        EXPECT_NE(body.GetComponentInChildren<engine::MeshRenderer>(), nullptr) << "nothing to see";
        StepPhysics(150);  // three seconds
        const Vector3 at = body.transform().position();
        // The body's centre has to end between 0.3 and 0.75: lower means it went into the ground,
        // higher that it still stands or was thrown up.
        EXPECT_GT(at.y, 0.3f) << "sank into the ground";
        EXPECT_LT(at.y, 0.75f) << "still standing or thrown up";
        // Height is left out on both sides, so this measures only how far the body moved across
        // the ground.
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, c.at), 2.0f) << "blown away";
        auto* rb = body.GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_LT(rb->velocity().magnitude(), 0.1f) << "not at rest";
    }
}

}  // namespace
