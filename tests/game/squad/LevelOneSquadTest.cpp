/*
 * Plays the first level with its real scene to check that troops freed by a mission join the
 * squad, follow it and return after a restart. Loading yields the commander's mover, raising the
 * mission event and letting time pass finishes the target range, and the squad is compared as an
 * ordered list of types. The second load relies on what the first run saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::PlayerAIType;
using outpost::testing::TestWorld;

struct LevelOneSquad : ::testing::Test {
    TestWorld world;

    outpost::CharacterTargetMover& Load() {
        world.engine().scenes().LoadScene("Level 1");
        // The hero has joined by the end of these two frames, which the first check on the squad
        // relies on.
        world.StepFrames(2);
        return *engine::GameObject::FindWithTag("Player")->GetComponent<outpost::CharacterTargetMover>();
    }
    std::vector<PlayerAIType> Squad(const outpost::CharacterTargetMover& mover) const {
        std::vector<PlayerAIType> types;
        for (auto& member : mover.FollowingPlayers()) types.push_back(member->unitType);
        return types;
    }
    void WorkTargetRange() {
        world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(1);
        world.StepSeconds(20);
    }
};

TEST_F(LevelOneSquad, TheTargetRangesTroopsJoinWhenItIsDoneAndComeBackAtTheNextLaunch) {
    auto& mover = Load();
    ASSERT_EQ(Squad(mover), std::vector<PlayerAIType>{PlayerAIType::Hero});
    auto* rifleman = engine::GameObject::Find("Rifleman")->GetComponent<outpost::PlayerAIController>();
    EXPECT_TRUE(rifleman->inMission);
    WorkTargetRange();
    using Types = std::vector<PlayerAIType>;
    const Types joined{PlayerAIType::Hero, PlayerAIType::Rifleman, PlayerAIType::Autorifleman, PlayerAIType::Marksman};
    EXPECT_EQ(Squad(mover), joined);
    EXPECT_FALSE(rifleman->inMission);

    // The troops walk after the commander on the level's mesh.
    engine::Input::SetAxis("Vertical", 1);
    world.StepSeconds(3);
    engine::Input::SetAxis("Vertical", 0);
    // With the stick centred the commander stands still, which gives the rifleman time to close to
    // within 1 unit of its slot.
    world.StepSeconds(4);
    EXPECT_GT(rifleman->transform().position().z, 8.0f);
    EXPECT_LT(engine::Vector3::Distance(rifleman->transform().position(), rifleman->Target->transform().position()), 1.0f);

    // Only the plain list of types is compared across the restart; the mover is fetched again from
    // the newly loaded scene.
    world.Restart();
    auto& again = Load();
    EXPECT_EQ(Squad(again), joined);
    // The captives of the completed range stay out: the squad already holds them.
    auto* range = engine::GameObject::Find("Target range");
    // The argument includes inactive children; the captives are switched off by now and would
    // otherwise not be found.
    auto captives = range->GetComponentsInChildren<outpost::PlayerAIController>(true);
    EXPECT_EQ(captives.size(), 3u);
    for (auto* captive : captives) {
        EXPECT_TRUE(captive->ShouldNotBeAddedToParty);
        EXPECT_FALSE(captive->gameObject().activeSelf());
    }
    const auto& saved = outpost::SaveSystem::Instance()->saveData->playerSavedTroops.troopData;
    // Each type joined once, so an amount of 2 would mean that restoring the squad had counted it
    // again.
    for (const auto& record : saved) EXPECT_EQ(record.amount, 1) << static_cast<int>(record.unitType);
}

}  // namespace
