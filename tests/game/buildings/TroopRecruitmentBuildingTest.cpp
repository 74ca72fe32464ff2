/*
 * Follows a recruitment building through its two jobs: toggling the troop panel as the commander
 * enters and leaves, and spawning bought troops. Trigger calls reach the panel through the switch
 * built by the fixture, while the tests raise purchases directly on the event, without the panel.
 * A building answers a purchase that names it, places the troop at its own position and adds it to
 * the squad and to the saved count.
 */
#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "game/buildings/TroopPurchaseUIController.h"
#include "game/buildings/TroopRecruitmentBuilding.h"
#include "game/buildings/UpgradeBuildingUIController.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace {

using engine::Vector3;
using outpost::BuildingType;
using outpost::PlayerAIType;
using outpost::TroopRecruitmentBuilding;

/// A recruitment building at (8, 0, 3) under a "Base" object, with the panel switch and its
/// closed panel.
struct Recruiting : outpost::testing::BuildingFixture {
    engine::GameObject* baseObject = nullptr;
    TroopRecruitmentBuilding* building = nullptr;
    outpost::TroopPurchaseUIController* panel = nullptr;

    Recruiting() {
        building = &Building<TroopRecruitmentBuilding>(5);
        world.Build([&] {
            baseObject = &engine::GameObject::Create("Base");
            building->transform().SetParent(&baseObject->transform(), true);
            auto& switchObject = engine::GameObject::Create("Panels");
            auto& panelObject = engine::GameObject::Create("Troop panel", &switchObject);
            panelObject.SetActive(false);
            panel = &panelObject.AddComponent<outpost::TroopPurchaseUIController>();
            outpost::testing::WireChannels(*panel);
            // The switch sits on the parent object, so hiding the panel leaves the switch itself
            // active and able to open it again.
            auto& ui = switchObject.AddComponent<outpost::UpgradeBuildingUIController>();
            outpost::testing::WireChannels(ui);
            ui.BuildingsUI[BuildingType::TroopRecruitting] = &panelObject;
        });
        world.StepFrame();
    }
    bool PanelOpen() const { return panel->gameObject().activeSelf(); }
};

TEST_F(Recruiting, FindsTheCommanderByItsTag) { EXPECT_EQ(building->playerGO.get(), game.player); }

TEST_F(Recruiting, EnteringAndLeavingTogglesThePanelAndGivesOneGraceStep) {
    // Stage 3 is the saved stage at which the tutorial shows no guidance, so the visit takes place
    // after the tutorial.
    engine::Preferences::SetInt("tutorialstage", 3);
    building->OnTriggerEnter(*game.player);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(panel->SelectedBuilding.get(), &building->gameObject());
    building->OnTriggerExit(*game.player);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(engine::Preferences::GetInt("InterstitialGraceCounter"), 1);
    // The first exit used up the visit, so a second one without a new entry must leave the counter
    // at 1.
    building->OnTriggerExit(*game.player);  // no visit without an entry
    EXPECT_EQ(engine::Preferences::GetInt("InterstitialGraceCounter"), 1);
}

TEST_F(Recruiting, APurchaseSpawnsTheTroopAtTheBuildingAndAddsItToTheSquad) {
    const std::size_t before = mover->followingPlayers.size();
    // Raise does the whole spawn before it returns: the checks below run without stepping a frame.
    purchaseTroop.Raise(&building->gameObject(), PlayerAIType::Marksman);
    ASSERT_EQ(mover->followingPlayers.size(), before + 1);
    auto& troop = *mover->followingPlayers.back();
    EXPECT_EQ(troop.unitType, PlayerAIType::Marksman);
    EXPECT_TRUE(troop.gameObject().activeInHierarchy());
    EXPECT_EQ(troop.transform().position(), Vector3(8, 2, 3));  // the building's ground place, the commander's height
    EXPECT_EQ(SavedCount(PlayerAIType::Marksman), 1);
}

TEST_F(Recruiting, APurchaseAtAnotherBuildingIsNotOurs) {
    // Both buildings listen to the same event. If they ignored which building it names, one
    // purchase would add two troops and save a count of 2.
    auto& other = Building<TroopRecruitmentBuilding>(6, {-8, 0, 3});
    world.StepFrame();
    const std::size_t before = mover->followingPlayers.size();
    purchaseTroop.Raise(&other.gameObject(), PlayerAIType::Rifleman);
    ASSERT_EQ(mover->followingPlayers.size(), before + 1);  // one troop, from the other building
    EXPECT_EQ(mover->followingPlayers.back()->transform().position().x, -8);
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 1);
}

TEST_F(Recruiting, ATypeWithoutATemplateSpawnsNothing) {
    const std::size_t before = mover->followingPlayers.size();
    // The saved count has to stay at 0 as well, or it would include a troop that is not in the
    // squad.
    purchaseTroop.Raise(&building->gameObject(), PlayerAIType::RPG);
    EXPECT_EQ(mover->followingPlayers.size(), before);
    EXPECT_EQ(SavedCount(PlayerAIType::RPG), 0);
}

}  // namespace
