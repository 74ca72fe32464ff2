/*
 * Runs the currency exchange mission through whole passes and checks its timetable, its sums and
 * its rules of entry. The fixture records the balance and time of each debit and credit from two
 * event channels, and Work sets the worker units, enters the mission and starts a pass. A pass
 * first takes the units one by one, then pays money in pieces, then reports its exit, which lets
 * the next pass begin. The tests step the world to just before and after the moments that matter
 * and compare the records with the saved balances.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/buildings/AdController.h"
#include "engine/Time.h"
#include "game/missions/CurrencyExchangeMissionController.h"
#include "game/presentation/XTweenScale.h"
#include "game/state/SaveSystem.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::CurrencyExchangeMissionController;
using outpost::CurrencyTypes;
using outpost::testing::TestWorld;

struct Credit {
    double at;  // seconds since work started
    int value;
};

/// A bank at rate 20 from worker units to money, enabled by its chunk.
struct Bank : ::testing::Test {
    TestWorld world;
    outpost::testing::MissionFixture<CurrencyExchangeMissionController> f{world, 9};
    CurrencyExchangeMissionController& m = *f.mission;
    double startedAt = 0;
    std::vector<Credit> debits;   // balance of worker units after each debit
    std::vector<Credit> credits;  // balance of money after each credit
    // Declared last so that the subscriptions are destroyed first, before the vectors their
    // handlers write to and before the fixture and world that own the channels.
    std::vector<engine::Subscription> subs;

    Bank() {
        m.missionRewardsData.rewardGO = &f.pickup;
        m.currencyExchangeData.rewardGO = &f.pickup;
        subs.push_back(f.game.Channel<outpost::IntPairEvent>("UpdateWorkerUnitsForExchangeEvent").Subscribe([this](int v, int id) {
            EXPECT_EQ(id, 9);
            debits.push_back({engine::Time::timeAsDouble() - startedAt, v});
        }));
        subs.push_back(f.game.Channel<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent").Subscribe([this](int v, int id) {
            EXPECT_EQ(id, 9);
            credits.push_back({engine::Time::timeAsDouble() - startedAt, v});
        }));
        f.Enable();
    }
    void Work(int workerUnits) {
        f.game.save->SetCurrencyAmount(CurrencyTypes::WORKER_UNITS, workerUnits);
        m.MissionEntered();
        // The clock is read before work starts because a pass can act inside StartWork; with no
        // units it even finishes there.
        startedAt = engine::Time::timeAsDouble();
        f.StartWork();
    }
    int Money() const { return f.game.save->GetCurrencyAmount(CurrencyTypes::MONEY); }
    int Units() const { return f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS); }
};

// One frame at 60 frames a second, the timing tolerance: a move that falls due between two frames
// is seen only when the next one runs.
constexpr double kFrame = 1.0 / 60.0;

// The expected times follow one pattern. The units share 1.5 s, so three are debited 0.5 s apart,
// at 0.5, 1.0 and 1.5. One more such interval passes, and the pieces then share another 1.5 s: 60
// of them start at 2.0 and come 0.025 s apart, the last at 3.475. The run ends at 3.5, one piece
// interval after the last credit.
TEST_F(Bank, ThreeUnitsDebitAtHalfSecondsThenSixtyCreditsOfOneAndTheRunEndsAfterThreeAndAHalf) {
    Work(3);
    world.StepSeconds(3.4);
    EXPECT_TRUE(f.exits.empty()) << "the pass is still running";
    world.StepSeconds(0.2);
    ASSERT_EQ(f.exits, std::vector<int>{9});
    EXPECT_EQ(f.completions, 1);
    ASSERT_EQ(debits.size(), 3u);
    for (std::size_t i = 0; i < debits.size(); ++i) {
        EXPECT_NEAR(debits[i].at, 0.5 * static_cast<double>(i + 1), kFrame) << i;
        EXPECT_EQ(debits[i].value, 2 - static_cast<int>(i));
    }
    ASSERT_EQ(credits.size(), 60u);
    EXPECT_NEAR(credits.front().at, 2.0, kFrame);
    EXPECT_NEAR(credits.back().at, 2.0 + 59 * 0.025, kFrame);
    for (std::size_t i = 0; i < credits.size(); ++i) EXPECT_EQ(credits[i].value, static_cast<int>(i) + 1);
    EXPECT_EQ(Money(), 60);
    EXPECT_EQ(Units(), 0);
    EXPECT_FALSE(m.alreadyEntered) << "the exit at the end opens the next pass";
    EXPECT_EQ(f.ActivePickups(), 60) << "the incoming three are back in the pool, the outgoing still fly";
    world.StepSeconds(2);
    EXPECT_EQ(f.ActivePickups(), 0);
}

// The payment is units times rate. Up to 150 it is paid in pieces of 1; above that it is split
// into 150 equal pieces whose size is rounded up, so the player can gain. For 16 units at rate 10,
// 160 / 150 rounds up to 2 and the total is 300. Credits start at 1.5 + 1.5 / units, here 1.59375,
// and the exit follows 1.5 s later.
TEST_F(Bank, LargeSumsArePaidInAtMost150PiecesRoundedUp) {
    struct Row {
        int units, rate, pieces, total;
        double lastCreditAt, endsAt;
    };
    const Row rows[] = {
        {10, 20, 150, 300, 1.65 + 149 * 0.01, 3.15},  // p = 200: pieces of 2
        {1, 20, 20, 20, 3.0 + 19 * 0.075, 4.5},
        {15, 10, 150, 150, 1.6 + 149 * 0.01, 3.1},   // p = 150 exactly: pieces of 1
        {16, 10, 150, 300, 1.59375 + 149 * 0.01, 3.09375},  // p = 160: pieces of 2
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.units);
        m.exchangeRate = row.rate;
        f.game.save->SetCurrencyAmount(CurrencyTypes::MONEY, 0);
        debits.clear();
        credits.clear();
        f.exits.clear();
        Work(row.units);
        // Brackets the end of the pass: no exit two frames before it is due, exactly one by two
        // frames after.
        world.StepSeconds(row.endsAt - 2 * kFrame);
        EXPECT_TRUE(f.exits.empty());
        world.StepSeconds(4 * kFrame);
        EXPECT_EQ(f.exits, std::vector<int>{9});
        EXPECT_EQ(static_cast<int>(debits.size()), row.units);
        ASSERT_EQ(static_cast<int>(credits.size()), row.pieces);
        EXPECT_NEAR(credits.back().at, row.lastCreditAt, kFrame);
        EXPECT_EQ(Money(), row.total);
    }
}

TEST_F(Bank, AnExchangeRestartsTheMarkersSwellFromItsBeginning) {
    outpost::XTweenScale* swell = nullptr;
    world.Build([&] { swell = &engine::GameObject::Create("Swell", m.missionProgressIndicator.get()).AddComponent<outpost::XTweenScale>(); });
    swell->to = engine::Vector3{2, 2, 2};
    // Parked at its end scale of 2 and switched off, so a scale below 1.5 after one frame shows
    // that the exchange both enabled the tween and rewound it.
    swell->Sample(1);
    swell->SetEnabled(false);
    Work(3);
    world.StepFrame();
    EXPECT_TRUE(swell->enabled());
    EXPECT_LT(swell->gameObject().transform().localScale().x, 1.5f) << "played again from its beginning";
}

TEST_F(Bank, NoUnitsMeansNoObjectsAndTheExitIsReportedAtOnce) {
    Work(0);
    // Checked before any frame is stepped, so the completion and the exit must come from within
    // Work itself.
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.exits, std::vector<int>{9});
    world.StepSeconds(4);
    EXPECT_TRUE(debits.empty());
    EXPECT_TRUE(credits.empty());
    EXPECT_EQ(f.ActivePickups(), 0);
    EXPECT_EQ(Money(), 0);
}

TEST_F(Bank, StoppingMidPassKeepsTheScheduledMovesAndOneExchangePerEntry) {
    Work(3);
    // The stop comes before the first debit at 0.5 s, yet the moves already scheduled still bring
    // in 3 × 20 = 60. The second start does nothing because alreadyEntered is still set.
    world.StepSeconds(0.2);
    f.StopWork();
    f.StartWork();  // the stick let go again in the same visit
    world.StepSeconds(4);
    EXPECT_EQ(Money(), 60) << "the first pass runs to its end, no second one starts";
    EXPECT_EQ(Units(), 0);
    EXPECT_TRUE(m.alreadyEntered) << "the stopped pass never reported its exit";
    m.MissionExited();
    f.game.save->SetCurrencyAmount(CurrencyTypes::WORKER_UNITS, 1);
    // The exit alone is enough here; the mission is not entered again before work restarts. One
    // unit adds 20 to the 60 already paid.
    f.StartWork();
    world.StepSeconds(5);
    EXPECT_EQ(Money(), 80) << "a new visit exchanges again";
}

TEST_F(Bank, AnEarlierPassKeepsItsPieceSizeWhenANewOneStarts) {
    Work(10);  // 150 pieces of 2
    // At 1.8 s the ten units are debited (the last at 1.5 s) but credits began only at 1.65 s, so
    // most pieces are still to come. They must stay worth 2 while the new pass pays pieces of 1:
    // 300 + 20 = 320. A piece size shared by both passes would fall short.
    world.StepSeconds(1.8);
    f.StopWork();
    m.MissionExited();
    f.game.save->SetCurrencyAmount(CurrencyTypes::WORKER_UNITS, 1);  // 20 pieces of 1
    m.MissionEntered();
    f.StartWork();
    world.StepSeconds(5);
    EXPECT_EQ(Money(), 320);
}

// Past the tutorial, each visit that ends at the exit counts one step of the ad controller's grace.
TEST_F(Bank, EveryVisitCountsOneGraceStepAndLeavingTwiceCountsOnce) {
    engine::Preferences::SetInt("tutorialstage", 3);
    auto* ads = outpost::AdController::Instance();
    const int before = ads->InterstitialGraceCounter();
    m.MissionEntered();
    m.MissionExited();
    EXPECT_EQ(ads->InterstitialGraceCounter(), before + 1);
    m.MissionExited();
    EXPECT_EQ(ads->InterstitialGraceCounter(), before + 1) << "no new visit, no new step";
    Work(0);  // the pass reports its own exit at once
    EXPECT_EQ(ads->InterstitialGraceCounter(), before + 2);
    // Two units are debited at 0.75 and 1.5 s, credits start at 2.25 s and the exit is due at 3.75
    // s, between the checks at 2 and 4 s.
    Work(2);
    world.StepSeconds(2);
    EXPECT_EQ(ads->InterstitialGraceCounter(), before + 2) << "asked only at the end of the pass";
    world.StepSeconds(2);
    EXPECT_EQ(ads->InterstitialGraceCounter(), before + 3);
}

TEST_F(Bank, MakesItsSpawnPointWhenCreated) {
    engine::Transform* spawn = m.transform().Find("starCurrencyUpdatedPosition");
    ASSERT_NE(spawn, nullptr);
    // The field must refer to this very child, not to another object of the same name.
    EXPECT_EQ(&spawn->gameObject(), m.starCurrencyUpdatedPosition.get());
    EXPECT_NE(m.transform().Find("moneyCurrencyUpdatedPosition"), nullptr);
}

TEST_F(Bank, AClosedOrFinishedBankIsNotEntered) {
    std::vector<int> entered;
    auto sub = f.game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                   .Subscribe([&](outpost::MissionType, int id, engine::Handle<engine::GameObject>) { entered.push_back(id); });
    m.MissionEntered();
    m.missionCompletion = m.missionFinalValue;
    m.MissionEntered();
    // Completion is put back to 0 so that the closed state is the one reason left to refuse the
    // last entry.
    m.missionCompletion = 0;
    m.SetMissionEnabled(false);
    m.MissionEntered();
    EXPECT_EQ(entered, std::vector<int>{9});
}

}  // namespace
