/*
 * Loads the real "Level 1" scene and plays its enemy outpost through to a win, a loss or an
 * ongoing fight, then checks what is left standing. The helpers look up the outpost, crates and
 * commander afresh on each call, so they stay usable after a restart and a second load. The order
 * is Load, then Fight (or entering and releasing the key), then KillTheGroup where a win is
 * wanted, then stepping time. Results are read after those steps, because deaths, explosions and
 * respawns play out over frames. The later tests sample the world frame by frame, as shots and
 * bursts come and go between checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/DestroyWithPhysics.h"
#include "game/combat/EnemyAIController.h"
#include "game/missions/ObjectMoverMissionController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/GameEvents.h"
#include "tests/game/combat/ShotWatch.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::ObjectMoverMissionController;
using outpost::testing::TestWorld;

/// The enemy outpost of the shipped Level 1, fought by whatever squad the commander has.
struct LevelOneFight : ::testing::Test {
    TestWorld world;

    // Has to come first in a test, since the other helpers dereference what they find in the scene
    // without checking for null. The two frames let the scene's components run before anything is
    // read.
    void Load() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    static ObjectMoverMissionController& Outpost() {
        return *GameObject::Find("Enemy outpost")->GetComponent<ObjectMoverMissionController>();
    }
    static std::vector<outpost::DestroyWithPhysics*> Crates() {
        return engine::FindObjectsOfType<outpost::DestroyWithPhysics>();
    }
    static outpost::CharacterTargetMover& Commander() { return *engine::FindObjectOfType<outpost::CharacterTargetMover>(); }
    // Enters the zone first and then raises the start event with the outpost's own id, which
    // stands in for the player letting go of the stick. Nothing is stepped here, so the caller
    // decides how long the fight lasts.
    void Fight() {
        Outpost().MissionEntered();
        world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(Outpost().MissionID());
    }
    // Sends one hit of 100000 per enemy over the shared health channel, addressed by game object,
    // instead of setting IsDead. The deaths thus take the route of ordinary damage, and the amount
    // far exceeds what any of the group can have left.
    void KillTheGroup() {
        auto& health = world.engine().assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
        for (auto& enemy : Outpost().killableEnemies) health.Raise(&enemy->gameObject(), 100000);
    }
};

TEST_F(LevelOneFight, TheOutpostIsOpenAndWorthItsGroupsHealth) {
    Load();
    ObjectMoverMissionController& outpost = Outpost();
    EXPECT_TRUE(outpost.MissionEnabled());
    EXPECT_EQ(outpost.MissionID(), 61);
    ASSERT_EQ(outpost.killableEnemies.size(), 5u);
    int health = 0;
    // Adds up the group's maximum healths, so the final value is tested against the enemies
    // themselves and not a fixed number that would need changing with the level.
    for (auto& enemy : outpost.killableEnemies) {
        ASSERT_TRUE(enemy.valid());
        EXPECT_FALSE(enemy->IsDead);
        health += outpost::EnemyGroup::MaxHealth(*enemy);
    }
    EXPECT_EQ(outpost.MissionFinalValue(), health);
    EXPECT_EQ(Crates().size(), 3u);
}

TEST_F(LevelOneFight, AWonOutpostBlowsItsCratesApartAndStaysFallenAtTheNextLaunch) {
    Load();
    Fight();
    KillTheGroup();
    world.StepSeconds(0.5);
    EXPECT_FALSE(Outpost().MissionEnabled());
    // A kinematic body ignores forces, so a piece that is no longer kinematic has been handed over
    // to the physics simulation and can fly.
    for (auto* crates : Crates()) {
        EXPECT_TRUE(crates->IsDead) << crates->gameObject().name();
        for (auto* piece : crates->gameObject().GetComponentsInChildren<engine::Rigidbody>()) EXPECT_FALSE(piece->isKinematic());
    }

    // After the restart the level is loaded again and no fight is started, so the disabled mission
    // and the dead enemies can come only from what was kept across the launch.
    world.Restart();
    Load();
    world.StepSeconds(0.5);
    EXPECT_FALSE(Outpost().MissionEnabled());
    for (auto& enemy : Outpost().killableEnemies) EXPECT_TRUE(enemy->IsDead) << enemy->gameObject().name();
}

// The first hero's address is kept just for comparison and is not dereferenced after the fight.
// Six seconds have to cover the hero's fall, the arrival of the new one and the group's reset.
TEST_F(LevelOneFight, TheHeroAloneFallsAndANewHeroStartsAtTheRespawnPointFacingAFreshGroup) {
    Load();
    const GameObject* firstHero = &Commander().followingPlayers.at(0)->gameObject();
    Fight();
    world.StepSeconds(6);
    ASSERT_EQ(Commander().followingPlayers.size(), 1u);
    const outpost::PlayerAIController& hero = *Commander().followingPlayers[0];
    EXPECT_NE(&hero.gameObject(), firstHero);
    EXPECT_FALSE(hero.IsDead);
    const engine::Vector3 at = Commander().transform().position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.z, -3);
    EXPECT_TRUE(Outpost().MissionEnabled());
    // The soldiers stand again at full health (a vehicle, once destroyed, stays so).
    int soldiers = 0;
    // Gathers the enemies by type below the outpost, which leaves out the vehicle. The count of 4
    // also keeps the test from passing on an empty list.
    for (auto* soldier : GameObject::Find("Enemy outpost")->GetComponentsInChildren<outpost::EnemyAIController>()) {
        soldiers += 1;
        EXPECT_FALSE(soldier->IsDead) << soldier->gameObject().name();
        EXPECT_EQ(soldier->CurrentHealth, soldier->MaxHealth()) << soldier->gameObject().name();
    }
    EXPECT_EQ(soldiers, 4);
}

// Standing in the outpost and letting go of the stick, as a player does.
TEST_F(LevelOneFight, WorkingTheOutpostSendsShotsBothWaysUntilThePlayerTouchesTheStick) {
    Load();
    GameObject::Find("Target range")->SetActive(false);  // its troops shoot at their own targets
    auto& input = world.engine().input();
    // The start event is not raised here: the key going down for one frame and up in the next is
    // what sets the work going. Both steps are needed for the input to register a press and then a
    // release.
    Outpost().MissionEntered();
    input.SetKey(engine::KeyCode::Space, true);
    world.StepFrame();
    input.SetKey(engine::KeyCode::Space, false);
    world.StepFrame();

    // Levels a direction by dropping its height and gives it length 1, so that the dot product
    // below is the cosine of the angle between two headings.
    const auto flat = [](engine::Vector3 from, engine::Vector3 to) { return engine::Vector3(to.x - from.x, 0, to.z - from.z).normalized(); };
    const GameObject& hero = Commander().followingPlayers.at(0)->gameObject();
    const engine::Vector3 towardsOutpost = flat(hero.transform().position(), Outpost().missionTarget->transform().position());
    EXPECT_GE(outpost::testing::WatchShots(world, "Tracer", 1.5f, towardsOutpost).along, 1) << "the hero does not fire at the outpost";
    const auto& soldier = *GameObject::Find("Soldier 1")->GetComponent<outpost::EnemyAIController>();
    // The soldier's model is what turns, so its forward direction is read. A dot product under
    // -0.9 means it points within about 26 degrees of straight back at the hero; exactly opposite
    // headings would give -1.
    const engine::Vector3 towardsSquad = soldier.characterModel->transform().forward();
    EXPECT_LT(engine::Vector3::Dot(towardsSquad, towardsOutpost), -0.9f) << "the soldier does not face the squad";
    EXPECT_GE(outpost::testing::WatchShots(world, "EnemyTracer", 1, towardsSquad).along, 1) << "the soldiers do not fire back";

    input.SetKey(engine::KeyCode::Space, true);  // walking off
    // The second before the count gives shots fired earlier time to vanish. The direction is left
    // empty because just the total is read, not the shots along a heading.
    world.StepSeconds(1);
    EXPECT_EQ(outpost::testing::WatchShots(world, "Tracer", 1, {}).most, 0) << "the hero fires on while walking";
}

// The range's troops and both sides of the fight fire while the commander works the outpost:
// every burst shows on something solid (never in mid-air) and goes back to the pool after 1 s.
TEST_F(LevelOneFight, EveryImpactBurstSitsOnSomethingSolidAndLastsItsSecond) {
    Load();
    std::vector<GameObject*> impacts;
    // Collects the pooled copies once, before the fight, and watches these same objects being
    // switched on and off as the pool reuses them.
    for (auto& [prefab, list] : outpost::ObjectPool::SharedInstance()->pools) {
        if (prefab->name != "BulletImpact") continue;
        for (auto& copy : list.GOList) impacts.push_back(copy.get());
    }
    ASSERT_FALSE(impacts.empty());
    auto& input = world.engine().input();
    Outpost().MissionEntered();
    input.SetKey(engine::KeyCode::Space, true);
    world.StepFrame();
    input.SetKey(engine::KeyCode::Space, false);  // let go: the squad fires back
    // Holds, per copy, the frames it has been out without a break. A copy out for two frames and
    // then hidden goes 1, 2, 0, so its next use is counted as a new burst.
    std::vector<int> framesShown(impacts.size(), 0);
    int shown = 0, longest = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        world.StepFrame();
        for (std::size_t i = 0; i < impacts.size(); ++i) {
            if (!impacts[i]->activeSelf()) {
                framesShown[i] = 0;
                continue;
            }
            // The old count is 0 just in the frame where a burst appears, so its place is tested
            // once per showing. Triggers are ignored in that test, or a zone's trigger volume
            // would pass for something solid.
            if (framesShown[i]++ == 0) {
                ++shown;
                const engine::Vector3 at = impacts[i]->transform().position();
                EXPECT_FALSE(engine::Physics::OverlapSphere(at, 0.05f, engine::Physics::kAllLayers,
                                                            engine::TriggerQuery::Ignore).empty())
                    << "a burst in mid-air at " << at.x << ", " << at.y << ", " << at.z;
            }
            longest = std::max(longest, framesShown[i]);
        }
    }
    EXPECT_GT(shown, 0) << "no shot met anything";
    // At 60 frames a second one second is 60 frames; the limit leaves one frame over for the
    // hiding to take effect.
    EXPECT_LE(longest, 61) << "an impact stayed out past its second";
}

// What the player sees of a won outpost: its crates are thrown up into the air and tumble down
// around it, none of them onto the zone where the commander stands.
TEST_F(LevelOneFight, AWonOutpostThrowsItsCratesUpAndNoneLandsInItsZone) {
    Load();
    // Start positions are taken before the fight, because both the height of the throw and the
    // coming down are measured from them.
    std::vector<std::pair<engine::Rigidbody*, engine::Vector3>> pieces;
    for (auto* crates : Crates())
        for (auto* piece : crates->gameObject().GetComponentsInChildren<engine::Rigidbody>())
            pieces.emplace_back(piece, piece->transform().position());
    ASSERT_EQ(pieces.size(), 12u);
    Fight();
    KillTheGroup();
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.StepFrame();
        // Keeps the highest rise over the whole second, since a piece may already be falling again
        // when the last frame is reached.
        for (auto& [piece, start] : pieces) highest = std::max(highest, piece->transform().position().y - start.y);
    }
    EXPECT_GT(highest, 1.0f) << "thrown up";
    world.StepSeconds(5);
    const engine::Vector3 zone = GameObject::Find("Enemy outpost")->transform().position();
    for (auto& [piece, start] : pieces) {
        const engine::Vector3 at = piece->transform().position();
        EXPECT_LT(at.y, start.y + 0.5f) << "come down again";
        // The distance is measured on the ground plane, so a piece lying above or below the zone's
        // centre is not counted as farther away.
        EXPECT_GT(engine::Vector3(at.x - zone.x, 0, at.z - zone.z).magnitude(), 2.5f) << "landed in the zone";
    }
}

}  // namespace
