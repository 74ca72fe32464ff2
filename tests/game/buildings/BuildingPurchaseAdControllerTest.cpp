/*
 * Checks the panel that offers a rewarded ad in place of paying for a purchase mission. The tests
 * drive the controller through its channels: the show event opens the panel and stores the
 * mission, the hide event closes it, and the grant event completes the stored mission. Each test
 * therefore raises show first, since asking for the ad and accepting a grant both depend on the
 * remembered mission.
 */
#include <gtest/gtest.h>

#include "game/buildings/AdController.h"
#include "game/buildings/BuildingPurchaseAdController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/SaveData.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::BuildingPurchaseAdController;
using outpost::PurchaseMissionController;
using outpost::SceneObjectEvent;
using outpost::testing::TestWorld;

/// A purchase mission (id 31, price 100, 40 paid in) and the offer panel, hidden.
struct Offer : ::testing::Test {
    TestWorld world;
    outpost::testing::MissionFixture<PurchaseMissionController> f{world, 31};
    SceneObjectEvent& show = f.game.Channel<SceneObjectEvent>("ShowPurchaseBuildingAdEvent");
    SceneObjectEvent& hide = f.game.Channel<SceneObjectEvent>("HidePurchaseBuildingAdEvent");
    SceneObjectEvent& granted = f.game.Channel<SceneObjectEvent>("BuildingFreeEvent");
    BuildingPurchaseAdController* offer = nullptr;
    engine::GameObject* ui = nullptr;

    Offer() {
        // Channels and panel are assigned inside Build, so they are in place by the time the
        // controller wakes.
        world.Build([&] {
            auto& object = engine::GameObject::Create("Offer");
            offer = &object.AddComponent<BuildingPurchaseAdController>();
            outpost::testing::WireChannels(*offer);
            ui = &engine::GameObject::Create("Offer UI", &object);
            ui->SetActive(false);
            offer->purchaseBuildingUI = ui;
        });
        // 100 - 40 leaves 60 unpaid, so a grant that works visibly moves the container from 40 to
        // 100.
        f.mission->purchaseCost = 100;
        f.mission->CurrencyContainer = 40;
        world.StepFrame();
    }
};

TEST_F(Offer, ShowsForTheMissionThatRanOutAndHidesWhenTold) {
    show.Raise(&f.mission->gameObject());
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_EQ(offer->purchaseMissionSelected.get(), f.mission);
    hide.Raise(&f.mission->gameObject());
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(Offer, TheAdIsAskedForTheRememberedMission) {
    show.Raise(&f.mission->gameObject());
    offer->PurchaseBuildingWithAD();
    EXPECT_EQ(outpost::AdController::Instance()->PurchaseBuildingSelected.get(), &f.mission->gameObject());
}

TEST_F(Offer, AGrantForTheRememberedMissionCompletesItWithoutPayment) {
    show.Raise(&f.mission->gameObject());
    // A grant carries the object it is meant for. One for a different object must leave the 40
    // already paid in as it is.
    auto& stranger = engine::GameObject::Create("Another mission");
    granted.Raise(&stranger);
    EXPECT_EQ(f.mission->CurrencyContainer, 40);
    granted.Raise(&f.mission->gameObject());
    EXPECT_EQ(f.mission->CurrencyContainer, 100);
    const auto& records = f.game.data->AllMissions.missionData;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].missionCompleted);  // stored as bought
}

}  // namespace
