/*
 * Exercises a mission that is a refilling pile of coins: enabling it starts a refill, entering the
 * zone stops that refill, working moves coins from the pile to the player's balance, and leaving
 * starts the refill again. Both the refill and the payout act at once and then every 0.5 s, so the
 * expected counts include a first coin without any time stepped. The fixture records each count
 * the pile announces with its mission id, and the tests compare these records with the container
 * and the saved balance.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/buildings/CurrencyIndicatorController.h"
#include "game/missions/CurrencyMissionController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::CurrencyMissionController;
using outpost::CurrencyTypes;
using outpost::testing::TestWorld;

/// A pile of `max` coins holding `start`, enabled by its chunk's channel.
struct CoinPile : ::testing::Test {
    TestWorld world;
    outpost::testing::MissionFixture<CurrencyMissionController> f{world, 5};
    CurrencyMissionController& m = *f.mission;
    std::vector<std::pair<int, int>> counts;  // (coins in the pile, mission id)
    engine::Subscription countSub = f.game.Channel<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent")
                                        .Subscribe([this](int coins, int id) { counts.emplace_back(coins, id); });

    // The start and capacity must be set before enabling, because each enable adds its first coin
    // at once: a start of 0 with two enables already holds 2 when this returns.
    void Setup(int start, int max, int enables = 1) {
        m.currencyContainer = start;
        m.maxCurrencyContainer = max;
        m.missionRewardsData.rewardGO = &f.pickup;
        for (int i = 0; i < enables; ++i) f.Enable();
    }
    int Balance() const { return f.game.save->GetCurrencyAmount(CurrencyTypes::MONEY); }
    std::vector<int> Coins() const {
        std::vector<int> out;
        for (auto [coins, id] : counts) out.push_back(coins);
        return out;
    }
};

TEST_F(CoinPile, EnablingStartsTheRefillAtOnceAndStopsAtCapacity) {
    Setup(2, 4);
    EXPECT_TRUE(m.MissionEnabled());
    EXPECT_EQ(outpost::testing::TweenState(*f.tween), "backward") << "the marker fades in";
    // The refill's first coin takes the pile from 2 to 3 before any frame is stepped; the second,
    // at 0.5 s, fills it to 4.
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{3, 5}}));
    world.StepSeconds(0.5);
    EXPECT_EQ(Coins(), (std::vector<int>{3, 4}));
    world.StepSeconds(3);
    EXPECT_EQ(m.currencyContainer, 4);
    EXPECT_EQ(Coins(), (std::vector<int>{3, 4})) << "a full pile says nothing";
    EXPECT_TRUE(f.rates.empty()) << "no progress event, no counter reset";
}

TEST_F(CoinPile, WorkingPaysOneCoinPerDrainRateUntilEmptyThenEnds) {
    Setup(4, 4);
    m.MissionEntered();
    f.StartWork();
    EXPECT_EQ(Balance(), 1) << "the first coin comes at once";
    EXPECT_EQ(f.ActivePickups(), 1);
    world.StepSeconds(0.5);
    EXPECT_EQ(Balance(), 2);
    // Coins are paid at 0, 0.5, 1.0 and 1.5 s, so the fourth has just emptied the pile. The
    // routine gets one more interval before it is expected to have ended.
    world.StepSeconds(1.0);
    EXPECT_EQ(Balance(), 4);
    EXPECT_EQ(m.currencyContainer, 0);
    world.StepSeconds(0.5);
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
    EXPECT_EQ(Coins(), (std::vector<int>{3, 2, 1, 0}));
    world.StepSeconds(3);
    EXPECT_EQ(m.currencyContainer, 0) << "no refill while the player stands in the zone";
    EXPECT_EQ(f.ActivePickups(), 0) << "each coin goes back to the pool after two seconds";
}

TEST_F(CoinPile, AnEmptyPileGivesNothingAndRefillsOnePerReplenishRateAfterLeaving) {
    Setup(0, 3);
    m.MissionEntered();  // stops the refill before its coin could be taken
    // Enabling had already put one coin in. It is taken out by hand and the record cleared, so the
    // later counts 1, 2, 3 come from the refill that leaving starts.
    m.currencyContainer = 0;
    counts.clear();
    f.StartWork();
    world.StepFrame();
    EXPECT_EQ(Balance(), 0);
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
    EXPECT_TRUE(counts.empty());
    m.MissionExited();
    EXPECT_EQ(f.exits, std::vector<int>{5});
    EXPECT_EQ(Coins(), std::vector<int>{1});
    world.StepSeconds(0.5);
    EXPECT_EQ(Coins(), (std::vector<int>{1, 2}));
    world.StepSeconds(0.5);
    EXPECT_EQ(Coins(), (std::vector<int>{1, 2, 3}));
}

TEST_F(CoinPile, StoppingWorkKeepsTheRestInThePile) {
    Setup(10, 10);
    m.MissionEntered();
    f.StartWork();
    world.StepSeconds(0.5);
    f.StopWork();
    world.StepSeconds(2);
    // One coin at once and one at 0.5 s make 2. The pile stays at 8 for the next two seconds
    // because stopping work does not leave the zone, and the refill waits for that.
    EXPECT_EQ(Balance(), 2);
    EXPECT_EQ(m.currencyContainer, 8);
}

TEST_F(CoinPile, LeavingWithoutTouchingTheStickStopsCollectingAndRefills) {
    Setup(10, 10);
    m.MissionEntered();
    f.StartWork();
    world.StepSeconds(0.3);
    m.MissionExited();  // carried out of the zone, the stick untouched
    const int paid = Balance();
    world.StepSeconds(1);
    EXPECT_EQ(Balance(), paid);
    // By 0.3 s one coin was paid and 9 were left; the refill started by leaving returned one at
    // once, which fills the pile again.
    EXPECT_EQ(m.currencyContainer, 10);
}

TEST_F(CoinPile, TwoEnablesRefillAtDoubleRateUntilTheNextEntry) {
    Setup(0, 20, 2);
    EXPECT_EQ(m.currencyContainer, 2);
    world.StepSeconds(0.5);
    EXPECT_EQ(m.currencyContainer, 4);
    m.MissionEntered();  // stops both
    world.StepSeconds(1);
    EXPECT_EQ(m.currencyContainer, 4);
    m.MissionExited();
    // Leaving adds one coin at once, 4 to 5. A single routine then adds two in a second and gives
    // 7, where two routines would reach 9.
    EXPECT_EQ(m.currencyContainer, 5);
    world.StepSeconds(1);
    EXPECT_EQ(m.currencyContainer, 7) << "one routine after leaving";
}

TEST_F(CoinPile, LeavingTwiceStartsOneRefill) {
    Setup(0, 20);
    m.MissionEntered();
    m.MissionExited();
    m.MissionExited();
    // Read after both exits, so the check measures the pace alone and not what the exits added at
    // once. One refill brings 2 coins in a second, two would bring 4.
    const int afterExits = m.currencyContainer;
    world.StepSeconds(1);
    EXPECT_EQ(m.currencyContainer, afterExits + 2);
}

TEST_F(CoinPile, AClosedPileIgnoresEntryAndWork) {
    // Setup is not used here, since it would enable the pile; the fields are set directly and the
    // mission stays closed.
    m.currencyContainer = 3;
    m.maxCurrencyContainer = 3;
    m.MissionEntered();
    f.StartWork();
    world.StepSeconds(1);
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(m.currencyContainer, 3);
    f.game.Channel<outpost::IntEvent>("EnableMissionEvent").Raise(6);  // another mission's id
    EXPECT_FALSE(m.MissionEnabled());
}

TEST_F(CoinPile, ItsCounterTakesThePileIdAndShowsTwoDigitsOfItsOwnCount) {
    outpost::CurrencyIndicatorController* counter = nullptr;
    world.Build([&] {
        auto& object = engine::GameObject::Create("Counter", &m.gameObject());
        counter = &object.AddComponent<outpost::CurrencyIndicatorController>();
        counter->textLabel = &object.AddComponent<engine::Text>();
        outpost::testing::WireChannels(*counter);
    });
    world.StepFrame();
    // The counter is built before this call so that it hears the first refill coin, which takes
    // the pile from 6 to 7 and the label to 07. Without a frame stepped, work later pays one coin
    // and shows 06.
    Setup(6, 10);
    EXPECT_EQ(counter->IndicatorID(), 5);
    EXPECT_EQ(counter->textLabel->text, "07");
    f.game.Channel<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent").Raise(42, 6);  // another pile's
    EXPECT_EQ(counter->textLabel->text, "07");
    m.MissionEntered();
    f.StartWork();
    EXPECT_EQ(counter->textLabel->text, "06");
}

// Three coins are gone by 1.0 s, so the pile is empty for most of the 3 s. That must neither count
// as a completion nor close the mission, and the payout must leave the worker units alone.
TEST_F(CoinPile, NeverCompletesOrSaves) {
    Setup(3, 3);
    m.MissionEntered();
    f.StartWork();
    world.StepSeconds(3);
    EXPECT_TRUE(f.completedIds.empty());
    EXPECT_EQ(f.completions, 0);
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 0);
    EXPECT_TRUE(m.MissionEnabled());
    EXPECT_FALSE(engine::Preferences::HasKey("MissionsData"));
}

}  // namespace
