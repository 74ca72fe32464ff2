/*
 * Checks that a building takes its level from the saved record when the first frame runs, and that
 * a return point toggles its panel when the player enters or leaves. The shared fixture supplies
 * the world, the player and the panel channel.
 */
#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "game/buildings/ReturnToBaseController.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace {

using outpost::BuildingBase;
using outpost::testing::BuildingFixture;

struct Buildings : BuildingFixture {
    std::vector<engine::GameObject*> toggles;
    // Declared after toggles, so the subscription ends before the vector it writes to is
    // destroyed.
    engine::Subscription toggling = openUI.Subscribe([this](engine::Handle<engine::GameObject> b) { toggles.push_back(b.get()); });
};

TEST_F(Buildings, ABuildingSeenForTheFirstTimeStartsAtLevelZeroAndWritesItsRecordAtOnce) {
    auto& building = Building<BuildingBase>(7);
    building.buildingLevel = 4;  // a scene value is replaced by the saved one
    world.StepFrame();
    EXPECT_EQ(building.buildingLevel, 0);
    EXPECT_EQ(engine::Preferences::GetString("BuildingData"), "{\"data\":[{\"buildingID\":7,\"buildingLevel\":0}]}");
}

TEST_F(Buildings, ASavedLevelComesBackAtTheFirstRun) {
    // Saved before the building is created, so the record exists when the first frame reads it.
    SaveLevel(7, 2);
    auto& building = Building<BuildingBase>(7);
    world.StepFrame();
    EXPECT_EQ(building.buildingLevel, 2);
}

TEST_F(Buildings, OnlyTheTaggedColliderTogglesThePanelOnEntryAndExit) {
    auto& point = Building<outpost::ReturnToBaseController>(3);
    world.StepFrame();
    auto& civilian = engine::GameObject::Create("Civilian");
    point.OnTriggerEnter(civilian);
    point.OnTriggerExit(civilian);
    EXPECT_TRUE(toggles.empty());
    point.OnTriggerEnter(*game.player);
    point.OnTriggerExit(*game.player);
    // Entry and exit send the same object with no open or closed flag, so two identical entries
    // are expected.
    EXPECT_EQ(toggles, (std::vector<engine::GameObject*>{&point.gameObject(), &point.gameObject()}));
}

}  // namespace
