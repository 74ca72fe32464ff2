/*
 * Drives a purchase mission through payment, running out of money, leaving and completion, on a
 * simulated clock. The fixture builds a world with one mission of id 21 and records each paid-in
 * amount and each ad offer from the game's event channels. A test calls Setup before StartWork,
 * then advances time and compares the payments with the balance, the mission's own amount and the
 * stored record. Payment is spread over time, so the seconds stepped in each test follow from the
 * price still open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Preferences.h"
#include "engine/physics/SphereCollider.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::CurrencyTypes;
using outpost::PurchaseMissionController;
using outpost::testing::TestWorld;

// Member order matters: the mission reference needs the fixture `f`, which needs `world`. The two
// vectors stand before the subscriptions that fill them, so they are destroyed after them.
struct PurchaseTest : ::testing::Test {
    TestWorld world;
    outpost::testing::MissionFixture<PurchaseMissionController> f{world, 21};
    PurchaseMissionController& m = *f.mission;
    std::vector<int> paidIn;
    std::vector<engine::GameObject*> adOffers;
    engine::Subscription paidSub = f.game.Channel<outpost::IntIntIntEvent>("UpdatePurchaseCurrencyEvent")
                                       .Subscribe([this](int, int paid, int) { paidIn.push_back(paid); });
    engine::Subscription adSub = f.game.Channel<outpost::SceneObjectEvent>("ShowPurchaseAdEvent")
                                     .Subscribe([this](engine::Handle<engine::GameObject> go) { adOffers.push_back(go.get()); });

    void Setup(int cost, int paid, int balance) {
        m.purchaseCost = cost;
        m.CurrencyContainer = paid;
        f.game.save->SetCurrencyAmount(CurrencyTypes::MONEY, balance);
        m.EnableMissionEventCallback(m.MissionID());
        // Drops anything raised while the mission was being enabled, so the list holds only
        // payments made after Setup.
        paidIn.clear();
    }
    // Turns the running totals into differences: with `start` 0, totals 100, 200, 210 become 100,
    // 100, 10. A test whose mission is already partly paid must set `start` to that amount, or the
    // first step comes out too large.
    std::vector<int> Steps() const {
        std::vector<int> steps;
        for (std::size_t i = 0; i < paidIn.size(); ++i) steps.push_back(paidIn[i] - (i ? paidIn[i - 1] : start));
        return steps;
    }
    int start = 0;
};

TEST_F(PurchaseTest, PaysInStepsOf100Then10Then1) {
    Setup(250, 0, 1000);
    f.StartWork();
    // The interval is 3 seconds over the open amount plus one, here 250 + 1. With 5 open it is 3 /
    // 6, or half a second.
    EXPECT_FLOAT_EQ(m.drainRate, 3.0f / 251.0f);
    world.StepSeconds(5);
    std::vector<int> expected{100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    ASSERT_EQ(Steps(), expected);  // the last raise announces the completion
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::MONEY), 750);
    EXPECT_EQ(m.CurrencyContainer, 250);
}

TEST_F(PurchaseTest, TheLastFewAreSpreadOverThePurchaseDuration) {
    Setup(100, 95, 1000);
    start = 95;
    f.StartWork();
    EXPECT_FLOAT_EQ(m.drainRate, 0.5f);
    // The first coin is taken by StartWork itself, before time moves. The other four follow at
    // half-second intervals, which fills the next two seconds.
    EXPECT_EQ(Steps(), std::vector<int>{1});
    world.StepSeconds(2.0);
    EXPECT_EQ(Steps(), (std::vector<int>{1, 1, 1, 1, 1}));
    world.StepSeconds(0.5);
    EXPECT_EQ(Steps(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(PurchaseTest, RunningOutOfMoneyTakesOneStepBelowZeroThenOffersTheAd) {
    Setup(50, 0, 5);
    f.StartWork();
    world.StepSeconds(1);
    EXPECT_EQ(m.CurrencyContainer, 10);
    // The balance is checked before a step, not against its size: 5 is enough to start a step of
    // 10, which leaves -5 and stops the routine.
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::MONEY), -5);
    EXPECT_EQ(adOffers, std::vector<engine::GameObject*>{&m.gameObject()});
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
}

TEST_F(PurchaseTest, NoMoneyOnEntryOffersTheAdAtOnce) {
    Setup(50, 0, 0);
    f.StartWork();
    EXPECT_EQ(m.CurrencyContainer, 0);
    EXPECT_EQ(adOffers.size(), 1u);
}

TEST_F(PurchaseTest, LeavingMidPaymentStoresThePaidInAmount) {
    Setup(300, 0, 1000);
    f.StartWork();
    // StartWork pays 100 and this frame another 100, hence the stored progress of 200.
    world.StepFrame();
    f.StopWork();
    m.MissionExited();
    EXPECT_EQ(engine::Preferences::GetString("MissionsData"),
              "{\"missionData\":[{\"missionID\":21,\"missionProgress\":200,\"timeStamp\":0,\"missionCompleted\":false,"
              "\"purchaseCompleted\":false}]}");
}

TEST_F(PurchaseTest, CompletionSavesTwiceAsCompletedAndRunsTheZoneActionLater) {
    Setup(10, 0, 100);
    m.missionRewardsData = {&f.pickup, 2, outpost::MissionType::NO_MISSION};
    f.StartWork();
    // With 10 open the interval is 3 / 11, about 0.27 seconds, so the tenth coin falls at about
    // 2.45 seconds and the closing check at about 2.73. The zone action has not run at 3.0 but has
    // by 3.4.
    world.StepSeconds(3.0);  // ten steps, then the check that finds the price paid
    const std::string completed =
        "{\"missionData\":[{\"missionID\":21,\"missionProgress\":10,\"timeStamp\":0,\"missionCompleted\":true,"
        "\"purchaseCompleted\":false}]}";
    ASSERT_EQ(m.CurrencyContainer, 10);
    EXPECT_EQ(engine::Preferences::GetString("MissionsData"), completed);
    EXPECT_EQ(f.completions, 0);
    EXPECT_TRUE(f.completedIds.empty());  // a purchase raises no completion event
    world.StepSeconds(0.4);
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.exits, std::vector<int>{21});
    EXPECT_EQ(engine::Preferences::GetString("MissionsData"), completed);
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 2);
}

TEST_F(PurchaseTest, CompletionSwitchesTheZoneTriggerOffWithTheZoneAction) {
    engine::SphereCollider* trigger = nullptr;
    world.Build([&] {
        trigger = &engine::GameObject::Create("Trigger", f.zone).AddComponent<engine::SphereCollider>();
        trigger->SetIsTrigger(true);
    });
    Setup(10, 0, 100);
    f.StartWork();
    world.StepSeconds(3.0);
    EXPECT_TRUE(trigger->enabled()) << "paid, but the zone action is yet to come";
    world.StepSeconds(0.4);
    EXPECT_EQ(f.completions, 1);
    EXPECT_FALSE(trigger->enabled());
}

TEST_F(PurchaseTest, RewardedCompletionChargesNothingMoreAndPaysTheReward) {
    Setup(500, 120, 40);
    m.missionRewardsData = {&f.pickup, 5, outpost::MissionType::NO_MISSION};
    m.CompleteAndDisableMission();
    // The missing 380 is credited to the mission without touching the balance of 40.
    EXPECT_EQ(m.CurrencyContainer, 500);
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::MONEY), 40);
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 5);
    EXPECT_FALSE(m.MissionEnabled());
}

TEST_F(PurchaseTest, ASaveSystemDestroyedMidPaymentIsFoundAgainAndThePaymentGoesOn) {
    Setup(250, 0, 1000);
    f.StartWork();
    world.StepSeconds(0.1);
    ASSERT_GT(m.CurrencyContainer, 0);
    ASSERT_LT(m.CurrencyContainer, 250);
    // `f.game.save` must not be used after this, so the final balance is read through Instance().
    engine::Destroy(f.game.save->gameObject());
    world.StepSeconds(5);
    EXPECT_EQ(m.CurrencyContainer, 250);
    // The next instance reads the balance the first one wrote through.
    EXPECT_EQ(outpost::SaveSystem::Instance()->GetCurrencyAmount(CurrencyTypes::MONEY), 750);
    EXPECT_EQ(engine::Preferences::GetInt("MONEY"), 750);
}

TEST(PurchaseSteps, NeverOvershootThePrice) {
    // The range crosses both switches of step size: 101 open gives 100 but 100 gives 10, and 11
    // gives 10 but 10 gives 1.
    for (int remaining = 1; remaining <= 1000; ++remaining) {
        int step = PurchaseMissionController::PaymentStep(remaining);
        EXPECT_LE(step, remaining);
        EXPECT_EQ(step, remaining > 100 ? 100 : remaining > 10 ? 10 : 1);
    }
}

}  // namespace
