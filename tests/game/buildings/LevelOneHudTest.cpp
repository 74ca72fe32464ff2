/*
 * Checks the HUD, tutorial and ad controller of the actual "Level 1" scene. Tests first put the
 * save or preferences into the state they need, then load the level, and then read what its
 * objects show. Changes made after loading follow the game's own order: the balance is saved first
 * and the channel raised next, since the labels only redraw on the channel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/AdController.h"
#include "game/buildings/CurrencyUIController.h"
#include "game/buildings/RankUIController.h"
#include "game/buildings/TutorialScript.h"
#include "game/buildings/TutorialTriggers.h"
#include "game/state/SaveSystem.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::CurrencyTypes;
using outpost::testing::TestWorld;

struct LevelOneHud : ::testing::Test {
    TestWorld world;

    // A separate step rather than part of a constructor, because several tests must set a balance,
    // preference or subscriber count before the level starts.
    void Load() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    // A missing label marks the test as failed and returns an empty string, so the remaining
    // checks still run instead of dereferencing nothing.
    std::string Balance(CurrencyTypes type) {
        for (auto* balance : engine::FindObjectsOfType<outpost::CurrencyUIController>())
            if (balance->type == type) return balance->textLabel->text;
        ADD_FAILURE() << "no balance shown for currency " << static_cast<int>(type);
        return {};
    }
    outpost::RankUIController& Rank() { return *engine::FindObjectOfType<outpost::RankUIController>(); }
    // Fetches the channel asset by name. It is the same one the level's controllers listen to, so
    // raising it here reaches them.
    outpost::IntPairEvent& Channel(const std::string& name) {
        return world.engine().assets().Get<outpost::IntPairEvent>(name);
    }
};

TEST_F(LevelOneHud, ShowsBothBalancesAndTheRankFromTheStart) {
    outpost::SaveSystem::Instance()->SetCurrencyAmount(CurrencyTypes::MONEY, 35);
    Load();
    EXPECT_EQ(Balance(CurrencyTypes::MONEY), "35");
    EXPECT_EQ(Balance(CurrencyTypes::WORKER_UNITS), "0");
    // The level has its own rank table: a player with no worker units is already "Private" here,
    // unlike in the hand-built HUD tests.
    EXPECT_EQ(Rank().rankLabel->text, "Private");
    EXPECT_FLOAT_EQ(Rank().slider->fillAmount, 0.0f);
}

TEST_F(LevelOneHud, AMissionRewardMovesTheWorkersTheBarAndTheRank) {
    Load();
    // What a mission does when it pays: the balance, then its channel.
    outpost::SaveSystem::Instance()->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 13);
    Channel("UpdateWorkerUnitsEvent").Raise(13, 1);
    EXPECT_EQ(Balance(CurrencyTypes::WORKER_UNITS), "13");
    EXPECT_EQ(Rank().rankLabel->text, "Corporal");
    // Corporal starts at 10 worker units and needs 15 more, so 13 earned fills 13 - 10 = 3 of 15.
    EXPECT_FLOAT_EQ(Rank().slider->fillAmount, 3.0f / 15.0f);

    outpost::SaveSystem::Instance()->AddCurrencyAmount(CurrencyTypes::MONEY, 50);
    // Still the old balance: saving alone does not redraw the label, and the pair raised next
    // does.
    EXPECT_EQ(Balance(CurrencyTypes::MONEY), "0");
    Channel("UpdateCurrencyIndicatorEvent").Raise(0, -50);
    EXPECT_EQ(Balance(CurrencyTypes::MONEY), "50");
}

TEST_F(LevelOneHud, TheTutorialGuidesAFreshPlayerAndIsGoneOnceOver) {
    Load();
    auto* tutorial = engine::FindObjectOfType<outpost::TutorialScript>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->TutorialMoveItems->activeInHierarchy());
    EXPECT_FALSE(tutorial->TutorialMission1Items->activeInHierarchy());

    // Stage 3 means the tutorial is over. Preferences outlive Restart, so the value is set
    // beforehand and read by the newly loaded level.
    engine::Preferences::SetInt("tutorialstage", 3);
    world.Restart();
    Load();
    EXPECT_EQ(engine::FindObjectOfType<outpost::TutorialScript>(), nullptr);  // switched itself off
}

// Only the next stage's trigger is live, so walking back past an earlier one cannot rewind the
// tutorial (and bring back a tutorial that holds interstitials off).
TEST_F(LevelOneHud, OnlyTheTriggerOfTheNextStageIsLive) {
    // The search skips inactive triggers, so the list holds just the live ones. Stage 0 leaves
    // trigger 1, stage 2 leaves trigger 3, and stage 3 leaves none.
    for (int stage = 0; stage <= 3; ++stage) {
        engine::Preferences::SetInt("tutorialstage", stage);
        world.Restart();
        Load();
        std::vector<int> live;
        for (auto* trigger : engine::FindObjectsOfType<outpost::TutorialTriggers>()) live.push_back(trigger->TutorialNumber);
        EXPECT_EQ(live, stage < 3 ? std::vector<int>{stage + 1} : std::vector<int>{}) << "stage " << stage;
    }
}

TEST_F(LevelOneHud, TheLevelsAdControllerGrantsOnTheLevelsChannels) {
    Load();
    outpost::AdController* ads = outpost::AdController::Instance();
    ASSERT_NE(ads, nullptr);
    // The name shows that the shared instance is the controller placed in the level.
    EXPECT_EQ(ads->gameObject().name(), "AdController");
    EXPECT_NE(ads->FreeTroopEvent, nullptr);
    EXPECT_NE(ads->BuildingFreeEvent, nullptr);
    EXPECT_NE(ads->BuildingFreeUpgradeEvent, nullptr);
    EXPECT_NE(ads->EmergencyEvacEvent, nullptr);
    EXPECT_FALSE(ads->IsRewardedReady(outpost::RewardedAdPlacement::FreeTroop));  // no ad mechanism yet
}

TEST_F(LevelOneHud, AReloadLeavesOnlyTheNewAdControllerHearingTheSdk) {
    // The SDK events are static and outlive a scene. Two loads may add only one listener in total,
    // so the first controller has to unsubscribe when the second load removes it; otherwise one
    // video would be rewarded twice.
    const std::size_t before = Nym::NymSDK::VideoSuccessEvent.Count();
    Load();
    Load();
    EXPECT_EQ(Nym::NymSDK::VideoSuccessEvent.Count(), before + 1);
    EXPECT_EQ(Nym::NymSDK::InterstitialFailEvent.Count(), 1u);
}

}  // namespace
