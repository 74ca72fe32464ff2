/*
 * Drives the troop purchase panel: which buttons a building level enables, whether a button offers
 * a price or an ad, and what a purchase does to the money and the squad. The purchase tests set
 * the balance before Show, since opening the panel works out the buttons from the balance and the
 * level. A paid purchase and a granted free troop both end with a new troop in the squad. The last
 * test puts the panel under the switch that opens and closes panels by building type.
 */
#include <gtest/gtest.h>

#include "game/buildings/UpgradeBuildingUIController.h"
#include "tests/game/buildings/PanelFixture.h"

namespace {

using outpost::PlayerAIType;
using outpost::testing::PanelFixture;

struct TroopPanel : PanelFixture {
    // at() throws for a type without a button, where operator[] would quietly add an empty entry
    // to the panel's map.
    const outpost::BuyButtonData& Rifleman() { return troopPanel->troopBuyButton.at(PlayerAIType::Rifleman); }
    const outpost::BuyButtonData& Marksman() { return troopPanel->troopBuyButton.at(PlayerAIType::Marksman); }
    void Show(int level) {
        // The level goes in before the panel opens, because opening is what refreshes the buttons.
        barracks->buildingLevel = level;
        troopPanel->ActivateUI(&barracks->gameObject(), true);
    }
};

TEST_F(TroopPanel, ATroopUnlockedByRowTwoIsOffAtLevelsZeroAndOneAndOnFromLevelTwo) {
    // 1000 covers both prices, 50 and 120, so the level alone decides which buttons are usable.
    SetMoney(1000);
    struct Case {
        int level;
        bool rifleman;
        bool marksman;
    };
    for (Case c : {Case{0, true, false}, Case{1, true, false}, Case{2, true, true}, Case{3, true, true}}) {
        Show(c.level);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Interactable(Rifleman()), c.rifleman);
        EXPECT_EQ(Interactable(Marksman()), c.marksman);
        // Prices are written whether or not the troop is unlocked yet.
        EXPECT_EQ(Rifleman().buttonCostText->text, "50");
        EXPECT_EQ(Marksman().buttonCostText->text, "120");
    }
    EXPECT_EQ(troopPanel->troopCost, (std::map<PlayerAIType, int>{{PlayerAIType::Rifleman, 50}, {PlayerAIType::Marksman, 120}}));
}

TEST_F(TroopPanel, AnUnlockedTroopTheMoneyDoesNotReachIsOfferedForAnAd) {
    // 100 reaches the rifleman's 50 but not the marksman's 120, and level 2 unlocks both, so money
    // is the one difference.
    SetMoney(100);
    Show(2);
    EXPECT_EQ(Offer(Rifleman()), "price");
    EXPECT_TRUE(Interactable(Rifleman()));
    EXPECT_EQ(Offer(Marksman()), "ad");
    EXPECT_FALSE(Interactable(Marksman()));  // no rewarded ad is ready
}

TEST_F(TroopPanel, AReadyFreeTroopVideoMakesTheShortTroopsButtonUsable) {
    auto& videos = AdsReadyFor({"FreeTroop"});
    SetMoney(100);
    Show(2);
    EXPECT_EQ(Offer(Marksman()), "ad");
    EXPECT_TRUE(Interactable(Marksman()));
    troopPanel->PurchaseUnit(static_cast<int>(PlayerAIType::Marksman));
    EXPECT_EQ(videos.shown, std::vector<std::string>{"FreeTroop"});
    // The placement name does not say which troop the video is for, so the type is kept here for
    // the reward.
    EXPECT_EQ(Ads().TroopPurchasedType, PlayerAIType::Marksman);
}

TEST_F(TroopPanel, BuyingChargesAndRefreshesTheButtonsThenSpawnsTheTroopAtTheBuilding) {
    SetMoney(60);
    Show(0);
    ASSERT_EQ(Offer(Rifleman()), "price");
    std::vector<std::string> order;
    // The subscriber notes the balance and the offer at the moment of the spawn event. 60 - 50
    // leaves 10, which no longer reaches 50, so a finished charge and refresh read as "10 left,
    // offer ad"; spawning first would record the old values.
    auto watching = purchaseTroop.Subscribe([&](engine::Handle<engine::GameObject> building, PlayerAIType type) {
        EXPECT_EQ(building.get(), &barracks->gameObject());
        EXPECT_EQ(type, PlayerAIType::Rifleman);
        order.push_back("spawn with " + std::to_string(Money()) + " left, offer " + Offer(Rifleman()));
    });
    const std::size_t before = mover->followingPlayers.size();
    troopPanel->PurchaseUnit(static_cast<int>(PlayerAIType::Rifleman));
    EXPECT_EQ(order, std::vector<std::string>{"spawn with 10 left, offer ad"});
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, -50}}));
    ASSERT_EQ(mover->followingPlayers.size(), before + 1);
    EXPECT_EQ(mover->followingPlayers.back()->unitType, PlayerAIType::Rifleman);
    EXPECT_EQ(mover->followingPlayers.back()->transform().position().x, 8);
}

TEST_F(TroopPanel, BuyingWithoutTheMoneyAsksForAFreeTroopAdAndSpawnsNothing) {
    SetMoney(10);
    Show(0);
    int spawns = 0;
    auto watching = purchaseTroop.Subscribe([&](engine::Handle<engine::GameObject>, PlayerAIType) { ++spawns; });
    troopPanel->PurchaseUnit(static_cast<int>(PlayerAIType::Rifleman));
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(spawns, 0);
    // No video is ready in this test, yet the wanted type is recorded all the same.
    EXPECT_EQ(Ads().TroopPurchasedType, PlayerAIType::Rifleman);
}

TEST_F(TroopPanel, AGrantedFreeTroopSpawnsAtTheSelectedBuildingWithoutCharge) {
    SetMoney(10);
    Show(2);
    // The event carries a troop type but no building, so the place comes from the barracks that
    // Show selected.
    freeTroop.Raise(static_cast<int>(PlayerAIType::Marksman));
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(mover->followingPlayers.back()->unitType, PlayerAIType::Marksman);
}

TEST_F(TroopPanel, ATroopTypeThePanelNeverPricedBuysNothing) {
    SetMoney(1000);
    Show(3);
    // RPG has no entry in troopCost. With 1000 in hand, a missing price is what stops the
    // purchase, not a lack of money.
    troopPanel->PurchaseUnit(static_cast<int>(PlayerAIType::RPG));
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(pairs.empty());
}

TEST_F(TroopPanel, TheSwitchOpensAClosedPanelAndClosesAnOpenOne) {
    engine::GameObject* hud = troopPanel->gameObject().parent();
    outpost::UpgradeBuildingUIController* ui = nullptr;
    world.Build([&] {
        ui = &hud->AddComponent<outpost::UpgradeBuildingUIController>();
        outpost::testing::WireChannels(*ui);
        ui->BuildingsUI[outpost::BuildingType::TroopRecruitting] = &troopPanel->gameObject();
        ui->BuildingsUI[outpost::BuildingType::MedicalTent] = &tentPanel->gameObject();
    });
    openUI.Raise(&barracks->gameObject());
    EXPECT_TRUE(troopPanel->gameObject().activeSelf());
    EXPECT_FALSE(tentPanel->gameObject().activeSelf());
    openUI.Raise(&tent->gameObject());
    EXPECT_TRUE(tentPanel->gameObject().activeSelf());
    // Opening the tent's panel left the troop panel open, so this second request for the barracks
    // closes it.
    openUI.Raise(&barracks->gameObject());
    EXPECT_FALSE(troopPanel->gameObject().activeSelf());
    EXPECT_EQ(troopPanel->SelectedBuilding.get(), &barracks->gameObject());  // kept after closing
    openUI.Raise(&point->gameObject());  // no panel for its type: nothing opens
    EXPECT_FALSE(pointPanel->gameObject().activeSelf());
}

}  // namespace
