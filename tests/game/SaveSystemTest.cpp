#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "game/missions/MissionController.h"
#include "game/state/Epoch.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "platform/analytics/DesignEventSdk.h"
#include "tests/support/GameScene.h"

namespace {

using engine::Preferences;
using outpost::CurrencyTypes;
using outpost::PlayerAIType;
using outpost::testing::GameScene;
using outpost::testing::TestWorld;

struct SaveSystemTest : ::testing::Test {
    SaveSystemTest() { platform::DesignEventSdk::Reset(); }
    TestWorld world;
    GameScene game{world};
    outpost::SaveSystem& save = *game.save;
    std::vector<std::string> ranks;
    engine::Subscription rankSub =
        game.Channel<outpost::StringEvent>("PlayerRankUpdatedEvent").Subscribe([this](std::string n) { ranks.push_back(n); });
};

TEST_F(SaveSystemTest, FirstLaunchWritesZeroBalancesAndRankButNoRecords) {
    for (const char* key : {"MONEY", "WORKER_UNITS", "Total_WORKER_UNITS", "PlayerRank"}) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetInt(key, -1), 0) << key;
    }
    for (const char* key : {"MissionsData", "PlayerUnits", "BuildingData", "PastCheckpoint"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    EXPECT_FALSE(game.data->PastCheckpoint);
}

TEST_F(SaveSystemTest, SpendingMayGoBelowZeroAndIsWritten) {
    save.SetCurrencyAmount(CurrencyTypes::MONEY, 5);
    EXPECT_EQ(save.AddCurrencyAmount(CurrencyTypes::MONEY, -10), -5);
    EXPECT_EQ(Preferences::GetInt("MONEY"), -5);
}

struct RankCase {
    const char* name;
    std::vector<int> workerUnitGains;
    int expectedRank;
    std::vector<std::string> expectedEvents;
    int expectedTotal;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankUp : public SaveSystemTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankUp, FollowsTheCumulativeTotal) {
    const RankCase& c = GetParam();
    for (int gain : c.workerUnitGains) save.AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, gain);
    EXPECT_EQ(game.data->playerRank, c.expectedRank);
    EXPECT_EQ(Preferences::GetInt("PlayerRank"), c.expectedRank);
    EXPECT_EQ(ranks, c.expectedEvents);
    EXPECT_EQ(save.GetTotalWorkUnits(), c.expectedTotal);
    EXPECT_EQ(Preferences::GetInt("Total_WORKER_UNITS"), c.expectedTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankUp,
    ::testing::Values(RankCase{"BelowThreshold", {9}, 0, {}, 9},
                      RankCase{"ExactlyReachingRanksUp", {4, 6}, 1, {"Corporal"}, 10},
                      RankCase{"OneGainCrossingTwoThresholdsRanksOnce", {35}, 1, {"Corporal"}, 35},
                      RankCase{"TheNextGainRanksAgain", {35, 1}, 2, {"Corporal", "Sergeant"}, 36},
                      RankCase{"SpendingNeverLowersTotalOrRank", {10, -10, -5}, 1, {"Corporal"}, 10},
                      RankCase{"TopRankIsNeverPassed", {60, 1, 1, 1, 100, 100}, 3, {"Corporal", "Sergeant", "Captain"}, 263}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveSystemTest, CompletingAMissionTwiceKeepsOneRecordWithTheLaterStamp) {
    auto& go = engine::GameObject::Create("m");
    auto& mission = go.AddComponent<outpost::MissionController>();
    mission.missionID = 7;
    save.UpdateMissionStatus(mission);
    world.clock().SetUtcSeconds(world.clock().UtcSeconds() + 100);
    save.UpdateMissionStatus(mission);
    auto& records = save.GetMissions().missionData;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].missionCompleted);
    EXPECT_EQ(records[0].timeStamp, outpost::Epoch::Current());
    EXPECT_EQ(Preferences::GetString("MissionsData"),
              "{\"missionData\":[{\"missionID\":7,\"missionProgress\":0,\"timeStamp\":" +
                  std::to_string(outpost::Epoch::Current()) + ",\"missionCompleted\":true,\"purchaseCompleted\":false}]}");
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), (std::vector<std::string>{"MissionCompleted:7", "MissionCompleted:7"}));
}

TEST_F(SaveSystemTest, TroopCountsNeverGoBelowZeroAndAreAlwaysWritten) {
    save.RemovePlayerTroop(PlayerAIType::Marksman);
    EXPECT_EQ(Preferences::GetString("PlayerUnits"), "{\"troopData\":[]}");
    save.AddPlayerTroop(PlayerAIType::Rifleman);
    save.AddPlayerTroop(PlayerAIType::Rifleman);
    save.AddPlayerTroop(PlayerAIType::RPG);
    save.RemovePlayerTroop(PlayerAIType::RPG);
    save.RemovePlayerTroop(PlayerAIType::RPG);
    EXPECT_EQ(Preferences::GetString("PlayerUnits"),
              "{\"troopData\":[{\"unitType\":1,\"amount\":2},{\"unitType\":5,\"amount\":0}]}");
}

TEST_F(SaveSystemTest, BuildingsGetARecordOnFirstQueryAndLevelUpWithTheCaller) {
    EXPECT_EQ(save.GetBuildingLevel(3), 0);
    EXPECT_EQ(Preferences::GetString("BuildingData"), "{\"data\":[{\"buildingID\":3,\"buildingLevel\":0}]}");
    int componentLevel = 0;
    save.UpdateBuildingLevel(3, componentLevel);
    EXPECT_EQ(componentLevel, 1);
    EXPECT_EQ(save.GetBuildingLevel(3), 1);
    EXPECT_TRUE(world.Logged("Update: 1"));
    int untouched = 5;
    save.UpdateBuildingLevel(99, untouched);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(Preferences::GetString("BuildingData"), "{\"data\":[{\"buildingID\":3,\"buildingLevel\":1}]}");
}

TEST_F(SaveSystemTest, CheckpointIsStoredAsPresence) {
    save.PastCheckpoint();
    EXPECT_EQ(Preferences::GetInt("PastCheckpoint"), 1);
    EXPECT_TRUE(game.data->PastCheckpoint);
}

TEST(SaveSystemRestart, EverythingSetIsThereAtTheNextLaunch) {
    TestWorld world;
    {
        GameScene game(world);
        game.save->AddCurrencyAmount(CurrencyTypes::MONEY, 250);
        game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 12);
        game.save->AddPlayerTroop(PlayerAIType::Flamethrower);
        game.save->PastCheckpoint();
    }
    world.Restart();
    GameScene game(world);
    EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::MONEY), 250);
    EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 12);
    EXPECT_EQ(game.save->GetTotalWorkUnits(), 12);
    EXPECT_EQ(game.data->playerRank, 1);
    ASSERT_EQ(game.data->playerSavedTroops.troopData.size(), 1u);
    EXPECT_EQ(game.data->playerSavedTroops.troopData[0].unitType, PlayerAIType::Flamethrower);
    EXPECT_TRUE(game.data->PastCheckpoint);
}

TEST(SaveSystemRestart, AnUnreadableRecordStartsEmptyAndItsTextIsKept) {
    TestWorld world;
    Preferences::SetString("MissionsData", "{\"missionData\":[{\"missionID\":");
    Preferences::SetString("PlayerUnits", "{\"troopData\":\"three\"}");
    GameScene game(world);
    EXPECT_TRUE(game.data->AllMissions.missionData.empty());
    EXPECT_TRUE(game.data->playerSavedTroops.troopData.empty());
    EXPECT_EQ(Preferences::GetString("MissionsData_unreadable"), "{\"missionData\":[{\"missionID\":");
    EXPECT_EQ(Preferences::GetString("PlayerUnits_unreadable"), "{\"troopData\":\"three\"}");
    int errors = 0;
    for (auto& line : world.log()) errors += line.rfind("SaveData: the record \"MissionsData\" cannot be read", 0) == 0;
    EXPECT_EQ(errors, 1);
    // A later launch with the bad text still in place does not replace the first copy.
    Preferences::SetString("MissionsData", "garbage two");
    world.Restart();
    GameScene again(world);
    EXPECT_EQ(Preferences::GetString("MissionsData_unreadable"), "{\"missionData\":[{\"missionID\":");
}

TEST(SaveSystemRestart, AStoredRankOutsideTheTableIsClampedToTheTopRow) {
    TestWorld world;
    Preferences::SetInt("PlayerRank", 9);
    GameScene game(world);
    EXPECT_EQ(game.data->playerRank, 3);
}

struct EpochCase {
    double unixSeconds;
    std::int32_t epoch;
};

void PrintTo(const EpochCase& c, std::ostream* os) { *os << c.unixSeconds; }

class EpochConversion : public ::testing::TestWithParam<EpochCase> {};

TEST_P(EpochConversion, CountsWholeSecondsFrom2021TruncatingTowardZero) {
    EXPECT_EQ(outpost::Epoch::FromUnixSeconds(GetParam().unixSeconds), GetParam().epoch);
}

INSTANTIATE_TEST_SUITE_P(Table, EpochConversion,
                         ::testing::Values(EpochCase{1609459200.0, 0}, EpochCase{1609459260.0, 60},
                                           EpochCase{1609459260.9, 60}, EpochCase{1609459199.5, 0},
                                           EpochCase{1609459198.0, -2}, EpochCase{1704067200.0, 94608000}));

TEST(Epoch, ReadsTheEngineClockAndMeasuresBothWays) {
    outpost::testing::TestWorldOptions options;
    options.utcStart = 1609459260.0;
    TestWorld world(options);
    EXPECT_EQ(outpost::Epoch::Current(), 60);
    EXPECT_EQ(outpost::Epoch::SecondsElapsed(100), 40);
    EXPECT_EQ(outpost::Epoch::SecondsElapsed(5, 9), 4);
}

}  // namespace
