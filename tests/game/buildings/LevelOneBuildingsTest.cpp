/*
 * Loads the actual "Level 1" scene and checks that its buildings, panels and channels are
 * connected as the controllers expect. Where the other building tests assemble objects by hand,
 * these find them in the level by type, tag or name, so they fail when the scene data changes in a
 * way the code cannot work with.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/BuildingPurchaseAdController.h"
#include "game/buildings/ReturnToBaseController.h"
#include "game/buildings/ReturnToBaseUIController.h"
#include "game/buildings/UpgradeBuildingUIController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::BuildingType;

// GoogleTest constructs a new fixture for each test, so every test starts from a newly loaded
// level and may move the commander or open panels freely.
struct LevelOneBuildings : ::testing::Test {
    outpost::testing::TestWorld world;
    LevelOneBuildings() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    // The search includes inactive objects, because closed panels would otherwise be missed.
    // EXPECT_EQ does not stop the test, so at(0) is what keeps an empty result from being read: it
    // throws.
    template <class T>
    T& Only() {
        auto all = engine::FindObjectsOfType<T>(true);
        EXPECT_EQ(all.size(), 1u);
        return *all.at(0);
    }
};

TEST_F(LevelOneBuildings, EachKindOfBuildingHasItsOwnIdAndAPanelOfItsType) {
    auto buildings = engine::FindObjectsOfType<outpost::BuildingBase>(true);
    ASSERT_EQ(buildings.size(), 3u);
    std::set<int> ids;
    std::set<BuildingType> types;
    for (auto* b : buildings) {
        ids.insert(b->buildingID);
        types.insert(b->type);
    }
    // Sets drop duplicates, so three entries from three buildings means that no id and no type is
    // used twice.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(types.size(), 3u);
    auto& panels = Only<outpost::UpgradeBuildingUIController>();
    for (auto* b : buildings) {
        engine::GameObject* panel = panels.BuildingsUI.at(b->type).get();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << "closed until the commander walks in";
    }
}

TEST_F(LevelOneBuildings, TheEvacuateButtonBringsTheCommanderBackAndThePointCountsDown) {
    auto& point = Only<outpost::ReturnToBaseController>();
    auto& panel = Only<outpost::ReturnToBaseUIController>();
    auto* commander = engine::GameObject::FindWithTag("Player");
    ASSERT_NE(commander, nullptr);
    // Half a second is long enough for the commander to arrive and the zone to open the panel, yet
    // the countdown still stands at its full 10. Height is not compared, only x and z.
    panel.Evacuate(true);
    world.StepSeconds(0.5);
    const engine::Vector3 at = commander->transform().position(), there = point.transform().position();
    EXPECT_NEAR(at.x, there.x, 0.01);
    EXPECT_NEAR(at.z, there.z, 0.01);
    EXPECT_EQ(point.CurrentRespawnTime, 10);  // the level-0 row
    EXPECT_TRUE(panel.gameObject().activeSelf()) << "the commander landed in the point's zone";
    EXPECT_EQ(panel.respawnTimeLabel->text, "00:10");
}

TEST_F(LevelOneBuildings, TheDepotRunningOutOfMoneyShowsTheOffer) {
    auto& offer = Only<outpost::BuildingPurchaseAdController>();
    engine::GameObject* depot = engine::GameObject::Find("Supply depot");
    ASSERT_NE(depot, nullptr);
    ASSERT_FALSE(offer.purchaseBuildingUI->activeSelf());
    // Raised through the controller's own fields, so the test also depends on the level having
    // both channels assigned.
    offer.ShowPurchaseBuildingAdEvent->Raise(depot);
    EXPECT_TRUE(offer.purchaseBuildingUI->activeSelf());
    EXPECT_EQ(offer.buildingToPurchaseObject.get(), depot);
    offer.HidePurchaseBuildingAdEvent->Raise(depot);
    EXPECT_FALSE(offer.purchaseBuildingUI->activeSelf());
}

}  // namespace
