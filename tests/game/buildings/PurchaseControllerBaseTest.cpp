/*
 * Tests what the three building panels share: showing level and price, choosing between payment
 * and a rewarded ad, and applying an upgrade. ActivateUI binds a panel to a building and redraws
 * the button from the current money and level. UpgradeBuilding then either charges the player and
 * raises the level, or asks for an ad and charges nothing. An ad's reward comes back later on the
 * free-upgrade channel and counts only for the building the panel shows.
 */
#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "tests/game/buildings/PanelFixture.h"

namespace {

using outpost::PurchaseControllerBase;
using outpost::testing::PanelFixture;

struct Panels : PanelFixture {
    /// Each building panel with its building.
    std::vector<std::pair<PurchaseControllerBase*, outpost::BuildingBase*>> All() {
        // The order matters: the price table in the first test is indexed by position in this
        // list.
        return {{troopPanel, barracks}, {tentPanel, tent}, {pointPanel, point}};
    }
};

TEST_F(Panels, ThreeRowTablesShowTheNextLevelAndItsPriceUntilMaxLevel) {
    struct Case {
        int level;
        const char* previous;
        const char* next;
        bool interactable;
    };
    // Stored levels count from 0 and labels from 1, so level 0 offers "Level 1" to "Level 2".
    // Level 3 equals the row count, which leaves nothing to buy and turns the button off.
    const Case cases[] = {{0, "Level 1", "Level 2", true}, {1, "Level 2", "Level 3", true},
                          {2, "Level 3", "Level 4", true}, {3, "Max LEVEL", "Max LEVEL", false}};
    // Row prices of the troop, tent and point tables, in the order of All().
    const std::vector<std::vector<std::string>> prices{{"100", "400", "900"}, {"150", "300", "600"}, {"100", "200", "300"}};
    // Enough for the dearest row, 900, so only the maximum level can make a button unusable in
    // this test.
    SetMoney(1000);
    auto panels = All();
    for (std::size_t p = 0; p < panels.size(); ++p) {
        auto [panel, building] = panels[p];
        for (const Case& c : cases) {
            building->buildingLevel = c.level;
            panel->ActivateUI(&building->gameObject(), true);
            const auto& button = panel->upgradeButton;
            SCOPED_TRACE(panel->gameObject().name() + " at level " + std::to_string(c.level));
            EXPECT_EQ(button.previousLevel->text, c.previous);
            EXPECT_EQ(button.nextLevel->text, c.next);
            EXPECT_EQ(Interactable(button), c.interactable);
            // At level 3 there is no price row left, and indexing the table would run past its
            // end.
            if (c.level < 3) {
                EXPECT_EQ(button.buttonCostText->text, prices[p][static_cast<std::size_t>(c.level)]);
            }
        }
    }
}

TEST_F(Panels, ThePriceTagOrTheAdBadgeDependsOnHowShortThePlayerIs) {
    // The tent at level 2 costs 600.
    struct Case {
        int money;
        const char* offer;
        bool interactable;
    };
    // The shortfall is the price minus the money: 600 - (-4400) = 5000 still gets the ad, while
    // 600 - (-4401) = 5001 does not.
    const Case cases[] = {
        {600, "price", true},   // exactly the price
        {5000, "price", true},  // more than enough
        {599, "ad", false},     // short: the ad badge, off while no ad is ready
        {-4400, "ad", false},   // short by exactly 5000: still offered
        {-4401, "price", false},  // short by more than 5000: no offer
    };
    tent->buildingLevel = 2;
    for (const Case& c : cases) {
        SetMoney(c.money);
        // Opened again for each case, since the offer is worked out from the money held at that
        // moment.
        tentPanel->ActivateUI(&tent->gameObject(), true);
        SCOPED_TRACE(c.money);
        EXPECT_EQ(Offer(tentPanel->upgradeButton), c.offer);
        EXPECT_EQ(Interactable(tentPanel->upgradeButton), c.interactable);
    }
}

TEST_F(Panels, AReadyRewardedVideoMakesTheAdBadgeUsableAndTheUpgradeAsksForIt) {
    auto& videos = AdsReadyFor({"BuildingFreeUpgrade"});
    SetMoney(100);
    tent->buildingLevel = 2;  // 600: short by 500
    tentPanel->ActivateUI(&tent->gameObject(), true);
    EXPECT_EQ(Offer(tentPanel->upgradeButton), "ad");
    EXPECT_TRUE(Interactable(tentPanel->upgradeButton));
    // With 100 against a price of 600 the same call that would normally pay shows the video
    // instead, and the money stays as it was.
    tentPanel->UpgradeBuilding();
    EXPECT_EQ(videos.shown, std::vector<std::string>{"BuildingFreeUpgrade"});
    EXPECT_EQ(Ads().UpgradeBuildingSelected.get(), &tent->gameObject());
    EXPECT_EQ(Money(), 100);
    // Short by more than the ad window: the price shows, and no video is offered however ready.
    SetMoney(-4401);
    tentPanel->ActivateUI(&tent->gameObject(), true);
    EXPECT_EQ(Offer(tentPanel->upgradeButton), "price");
    EXPECT_FALSE(Interactable(tentPanel->upgradeButton));
}

TEST_F(Panels, MoneyExactlyEqualToThePriceBuysTheLevelAndLeavesZero) {
    SetMoney(150);
    tentPanel->ActivateUI(&tent->gameObject(), true);
    tentPanel->UpgradeBuilding();
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(tent->buildingLevel, 1);
    EXPECT_EQ(tent->healAmount, 5);  // the building re-read its row
    // A payment is announced as 0 with the negated price, once per purchase.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, -150}}));
    // The save holds every building in the scene, not just the upgraded one. The whole string is
    // compared, so field names and the order of entries matter too.
    EXPECT_EQ(engine::Preferences::GetString("BuildingData"),
              "{\"data\":[{\"buildingID\":1,\"buildingLevel\":0},{\"buildingID\":2,\"buildingLevel\":1},"
              "{\"buildingID\":3,\"buildingLevel\":0}]}");
    // The buttons show the new level and what the player can afford now.
    EXPECT_EQ(tentPanel->upgradeButton.previousLevel->text, "Level 2");
    EXPECT_EQ(tentPanel->upgradeButton.buttonCostText->text, "300");
    // Nothing is left after paying 150, so the next price of 300 is out of reach and the redrawn
    // button switches to the ad.
    EXPECT_EQ(Offer(tentPanel->upgradeButton), "ad");
}

TEST_F(Panels, AnUpgradeWithoutTheMoneyAsksForARewardedAdAndChargesNothing) {
    // One short of the point's first price of 100. The building is still handed to the
    // AdController, but no level, money or indicator pair may change.
    SetMoney(99);
    pointPanel->ActivateUI(&point->gameObject(), true);
    pointPanel->UpgradeBuilding();
    EXPECT_EQ(Money(), 99);
    EXPECT_EQ(point->buildingLevel, 0);
    EXPECT_EQ(Ads().UpgradeBuildingSelected.get(), &point->gameObject());
    EXPECT_TRUE(pairs.empty());
}

TEST_F(Panels, TheTentPanelSaysSoWhenTheMoneyIsShort) {
    SetMoney(0);
    tentPanel->ActivateUI(&tent->gameObject(), true);
    tentPanel->UpgradeBuilding();
    EXPECT_TRUE(world.Logged("YEAH"));
}

TEST_F(Panels, AFreeUpgradeRaisesOnlyTheBuildingThePanelShows) {
    SetMoney(0);
    tentPanel->ActivateUI(&tent->gameObject(), true);
    // The channel is shared by all panels, so each has to compare the object with its own
    // building. A grant for the point must leave the tent at level 0.
    freeUpgrade.Raise(&point->gameObject());
    EXPECT_EQ(tent->buildingLevel, 0);
    EXPECT_EQ(tentPanel->upgradeButton.previousLevel->text, "Level 1");
    freeUpgrade.Raise(&tent->gameObject());
    EXPECT_EQ(tent->buildingLevel, 1);
    // Row 1 heals 5, so a free upgrade makes the building read its row again just as a paid one
    // does, only without a charge or a pair.
    EXPECT_EQ(tent->healAmount, 5);
    EXPECT_EQ(tentPanel->upgradeButton.previousLevel->text, "Level 2");
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(pairs.empty());
}

TEST_F(Panels, CloseUIClosesThroughTheBuildingsToggle) {
    std::vector<engine::GameObject*> toggles;
    auto toggling = openUI.Subscribe([&](engine::Handle<engine::GameObject> b) { toggles.push_back(b.get()); });
    tentPanel->ActivateUI(&tent->gameObject(), true);
    tentPanel->CloseUI();
    // Exactly one entry: ActivateUI raises nothing on this channel, and CloseUI raises it once
    // with the building, whose toggle is what closes the panel.
    EXPECT_EQ(toggles, std::vector<engine::GameObject*>{&tent->gameObject()});
}

}  // namespace
