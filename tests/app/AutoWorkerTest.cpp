/*
 * Lets the bot play Level 1 in simulated time and judges it by what the level looks like
 * afterwards. The fixture loads the scene, listens to the currency channel and then spawns the
 * bot; each test steps the world and reads chunks, purchases, the save or the recorded counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AutoWorker.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "game/missions/CurrencyMissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/GameEvents.h"
#include "game/state/LevelChunkController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::CurrencyTypes;
using outpost::testing::TestWorld;

/// Level 1 from a fresh save, played by the bot alone, and the lowest money balance it reached.
struct BotOnLevelOne : ::testing::Test {
    TestWorld world;
    std::vector<std::pair<int, int>> counts;  // (value, indicator id) of the currency channel
    // Declared last and so destroyed first, before `counts`, which the subscribed handler writes
    // to, and before the world.
    std::vector<engine::Subscription> subs;

    void SetUp() override {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
        // Subscribing before the bot is spawned means that no count it causes is missed.
        subs.push_back(world.engine().assets().Get<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent").Subscribe(
            [this](int value, int id) { counts.emplace_back(value, id); }));
        outpost::AutoWorker::Spawn();
    }
    static int LockedAreas() {
        int locked = 0;
        // The areas being counted are the inactive ones, so the search has to include inactive
        // objects, hence the `true`.
        for (auto* chunk : engine::FindObjectsOfType<outpost::LevelChunkController>(true))
            locked += !chunk->gameObject().activeInHierarchy();
        return locked;
    }
    static int Money() { return outpost::SaveSystem::Instance()->GetCurrencyAmount(CurrencyTypes::MONEY); }
};

TEST_F(BotOnLevelOne, OpensEveryAreaWithWhatTheLevelPays) {
    ASSERT_EQ(Money(), 0);
    ASSERT_GT(LockedAreas(), 0);
    int lowest = 0;
    // Stops as soon as the last area opens; 120 simulated seconds is the limit. The balance is
    // sampled once per second.
    for (int second = 0; second < 120 && LockedAreas() > 0; ++second) {
        world.StepSeconds(1);
        lowest = std::min(lowest, Money());
    }
    EXPECT_EQ(LockedAreas(), 0);
    for (auto* purchase : engine::FindObjectsOfType<outpost::PurchaseMissionController>(true)) {
        SCOPED_TRACE(purchase->gameObject().name());
        // Equality means each purchase was paid in full and not overpaid.
        EXPECT_EQ(purchase->CurrencyContainer, purchase->PurchaseCost());
    }
    EXPECT_GE(lowest, 0) << "bought whole, never on a purse that ran dry";
}

TEST_F(BotOnLevelOne, EmptiesThePileWalksOutForTheRefillAndComesBackWhenFull) {
    auto* pile = engine::GameObject::Find("Coin pile")->GetComponent<outpost::CurrencyMissionController>();
    ASSERT_NE(pile, nullptr);
    const int id = pile->MissionID();
    const int full = pile->maxCurrencyContainer;
    // Time for two rounds of emptying and refilling, taking both rates as seconds per coin, plus 2
    // seconds. A pile of 10 with rates 1 and 2 would get 2 * 10 * 3 + 2 = 62 seconds.
    world.StepSeconds(2 * full * (pile->drainRate + pile->replenishRate) + 2);
    std::vector<int> pileCounts;
    for (auto [value, to] : counts)
        if (to == id) pileCounts.push_back(value);
    // Each search starts where the previous one ended, so the order counts. With a full pile of 3,
    // the counts 3 2 1 0 1 2 3 2 match at the 0, then at the second 3, then at the last 2; the
    // earlier 2s do not pass for renewed work.
    auto empty = std::find(pileCounts.begin(), pileCounts.end(), 0);
    ASSERT_NE(empty, pileCounts.end()) << "emptied";
    auto refilled = std::find(empty, pileCounts.end(), full);
    ASSERT_NE(refilled, pileCounts.end()) << "refilled after the bot stepped out";
    EXPECT_NE(std::find(refilled, pileCounts.end(), full - 1), pileCounts.end()) << "worked again once full";
}

TEST_F(BotOnLevelOne, ExchangesItsWorkerUnitsAtTheBank) {
    world.StepSeconds(40);
    auto* save = outpost::SaveSystem::Instance();
    EXPECT_GT(save->GetTotalWorkUnits(), 0);
    EXPECT_LT(save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), save->GetTotalWorkUnits())
        << "worker units earned went to the bank";
}

}  // namespace
