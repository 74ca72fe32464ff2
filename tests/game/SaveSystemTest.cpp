/*
 * Checks how balances, rank, missions, troops, buildings and the checkpoint are changed through
 * the save system and what reaches the preference store. Most tests build a TestWorld and then a
 * GameScene on it, act on the save system, and compare both the live data and the stored keys. The
 * restart tests put values into the store before the scene is built, because loading happens then,
 * or rebuild the scene after Restart(). Damaged values must lead to a fresh start with the old
 * content copied under a key ending in `_unreadable`. The last tests cover the conversion of time
 * stamps.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "game/buildings/BuildingBase.h"
#include "game/missions/MissionController.h"
#include "game/state/Epoch.h"
#include "game/state/RecordJson.h"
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

/// A building object with the given id, as the save system finds buildings.
engine::GameObject& Building(int id) {
    // Each call creates a new object, so two calls with the same id give two objects that share
    // one stored record.
    auto& object = engine::GameObject::Create("Building " + std::to_string(id));
    object.AddComponent<outpost::BuildingBase>().buildingID = id;
    return object;
}

// Construction order is part of the setup: the scene needs the world, `save` refers into the
// scene, and `ranks` must exist before the subscription that fills it.
struct SaveSystemTest : ::testing::Test {
    // Runs after the members below are built, so design events sent while the scene starts are
    // cleared too and tests see only their own.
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
        // The fallback of -1 tells a stored 0 from a missing key, which would otherwise look the
        // same.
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

// One row of the rank table. The gains are applied one by one, since how a total is split into
// gains decides how many ranks it brings.
struct RankCase {
    const char* name;
    std::vector<int> workerUnitGains;
    int expectedRank;
    std::vector<std::string> expectedEvents;
    int expectedTotal;
};

// Without this, GoogleTest would print a failing row as raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
class RankUp : public SaveSystemTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankUp, FollowsTheCumulativeTotal) {
    const RankCase& c = GetParam();
    // Goes through AddCurrencyAmount because only that path feeds the total and the rank;
    // SetCurrencyAmount leaves both alone.
    for (int gain : c.workerUnitGains) save.AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, gain);
    EXPECT_EQ(game.data->playerRank, c.expectedRank);
    EXPECT_EQ(Preferences::GetInt("PlayerRank"), c.expectedRank);
    EXPECT_EQ(ranks, c.expectedEvents);
    EXPECT_EQ(save.GetTotalWorkUnits(), c.expectedTotal);
    EXPECT_EQ(Preferences::GetInt("Total_WORKER_UNITS"), c.expectedTotal);
}

// A gain raises the rank by one step at most, even if the total is far enough for two: 35 gives
// Corporal, and the next unit gives Sergeant. Negative amounts lower the balance but not the
// total, so 10, -10, -5 still counts as 10. In the last row the first three gains bring the three
// ranks, and the remaining 202 units raise only the total, to 263.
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
    // Moves the clock between the two completions; with equal stamps the test could not tell which
    // one was kept.
    world.clock().SetUtcSeconds(world.clock().UtcSeconds() + 100);
    save.UpdateMissionStatus(mission);
    auto& records = save.GetMissions().missionData;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].missionCompleted);
    EXPECT_EQ(records[0].timeStamp, outpost::Epoch::Current());
    EXPECT_EQ(Preferences::GetString("MissionsData"),
              "{\"missionData\":[{\"missionID\":7,\"missionProgress\":0,\"timeStamp\":" +
                  std::to_string(outpost::Epoch::Current()) + ",\"missionCompleted\":true,\"purchaseCompleted\":false}]}");
    // The report is sent at each completion, even when the record already exists.
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), (std::vector<std::string>{"MissionCompleted:7", "MissionCompleted:7"}));
}

TEST_F(SaveSystemTest, ResettingAMissionReopensEveryRecordOfItsIdAndAddsNone) {
    auto& mission = engine::GameObject::Create("m").AddComponent<outpost::MissionController>();
    mission.missionID = 7;
    // Two records share id 7 and differ in progress, which shows that a reset touches both, keeps
    // their progress of 0 and 3, and leaves mission 8 with its stamp of 5.
    game.data->AllMissions.missionData = {{7, 0, 5, true, false}, {8, 0, 5, true, false}, {7, 3, 6, true, false}};
    save.ResetMissionStatus(mission);
    const std::int32_t now = outpost::Epoch::Current();
    EXPECT_EQ(save.GetMissions().missionData, (std::vector<outpost::MissionData>{
                                                  {7, 0, now, false, false}, {8, 0, 5, true, false}, {7, 3, now, false, false}}));
    EXPECT_EQ(outpost::DeserializeRecord<outpost::MissionsData>(Preferences::GetString("MissionsData")).missionData,
              save.GetMissions().missionData);
    // No record has id 9. The list stays at three entries, yet the event is still sent.
    mission.missionID = 9;
    save.ResetMissionStatus(mission);
    EXPECT_EQ(save.GetMissions().missionData.size(), 3u);
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), (std::vector<std::string>{"MissionCompleted:7", "MissionCompleted:9"}));
}

TEST_F(SaveSystemTest, SettingWorkerUnitsLeavesTheTotalAndTheRankAlone) {
    save.SetCurrencyAmount(CurrencyTypes::WORKER_UNITS, 500);
    EXPECT_EQ(Preferences::GetInt("WORKER_UNITS"), 500);
    EXPECT_EQ(save.GetTotalWorkUnits(), 0);
    EXPECT_EQ(Preferences::GetInt("Total_WORKER_UNITS"), 0);
    EXPECT_EQ(game.data->playerRank, 0);
    EXPECT_TRUE(ranks.empty());
}

TEST_F(SaveSystemTest, BalancesStopAtTheLimitsOfTheStoredIntegersInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance, amount, expected;
    };
    // Sums are held at the nearest limit: 2147483640 + 100 gives 2147483647. The rows that land
    // exactly on a limit or move away from it, such as the lowest value plus the highest giving
    // -1, show that valid sums are not altered.
    for (Case c : {Case{kMax, 1, kMax}, Case{2147483640, 100, kMax}, Case{kMax - 1, 1, kMax},
                   Case{kMax, kMax, kMax}, Case{kMin, -1, kMin}, Case{kMin + 5, -100, kMin},
                   Case{kMax, -1, kMax - 1}, Case{kMin, kMax, -1}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
        // Sets the starting balance directly, so each row is independent of the result before it.
        save.SetCurrencyAmount(CurrencyTypes::MONEY, c.balance);
        EXPECT_EQ(save.AddCurrencyAmount(CurrencyTypes::MONEY, c.amount), c.expected);
        EXPECT_EQ(Preferences::GetInt("MONEY"), c.expected);
    }
}


TEST_F(SaveSystemTest, AnUnknownCurrencyChangesNoBalance) {
    // A nonzero balance that must survive, so a fallback to this currency for an unknown type
    // would be noticed.
    save.SetCurrencyAmount(CurrencyTypes::WORKER_UNITS, 40);
    const auto unknown = static_cast<CurrencyTypes>(2);
    EXPECT_EQ(save.AddCurrencyAmount(unknown, 5), 0);
    EXPECT_EQ(save.SetCurrencyAmount(unknown, 7), 0);
    EXPECT_EQ(Preferences::GetInt("WORKER_UNITS"), 40);
    EXPECT_EQ(save.GetCurrencyAmount(unknown), 0);
    EXPECT_TRUE(world.Logged("SaveSystem: unknown currency type 2; no balance changed"));
}

TEST(SaveSystemWithoutRecords, SaysWhatItCannotKeepAndStillReportsCompletions) {
    // There is no GameScene here, so the save system runs without a SaveData. Every call must
    // still return: levels read as 0, the mission list is empty, and changes are logged instead of
    // stored.
    TestWorld world;
    platform::DesignEventSdk::Reset();
    outpost::SaveSystem* save = outpost::SaveSystem::Instance();
    ASSERT_NE(save, nullptr);
    auto& mission = engine::GameObject::Create("m").AddComponent<outpost::MissionController>();
    mission.missionID = 4;
    save->UpdateMissionStatus(mission);
    save->AddPlayerTroop(PlayerAIType::Rifleman);
    EXPECT_EQ(save->GetBuildingLevel(Building(1)), 0);
    EXPECT_TRUE(save->GetMissions().missionData.empty());
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), std::vector<std::string>{"MissionCompleted:4"});
    EXPECT_TRUE(world.Logged("SaveSystem has no save data: mission completion is not kept"));
    EXPECT_TRUE(world.Logged("SaveSystem has no save data: a new troop is not kept"));
    EXPECT_FALSE(Preferences::HasKey("MissionsData"));
}

TEST_F(SaveSystemTest, TroopCountsNeverGoBelowZeroAndAreAlwaysWritten) {
    save.RemovePlayerTroop(PlayerAIType::Marksman);
    // Removing a type that was never added creates no entry, but the list is written anyway, so
    // the key exists afterwards.
    EXPECT_EQ(Preferences::GetString("PlayerUnits"), "{\"troopData\":[]}");
    save.AddPlayerTroop(PlayerAIType::Rifleman);
    save.AddPlayerTroop(PlayerAIType::Rifleman);
    save.AddPlayerTroop(PlayerAIType::RPG);
    save.RemovePlayerTroop(PlayerAIType::RPG);
    // The second removal finds an amount of 0 and leaves it there. The entry itself stays in the
    // list with amount 0.
    save.RemovePlayerTroop(PlayerAIType::RPG);
    EXPECT_EQ(Preferences::GetString("PlayerUnits"),
              "{\"troopData\":[{\"unitType\":1,\"amount\":2},{\"unitType\":5,\"amount\":0}]}");
}

TEST_F(SaveSystemTest, BuildingsGetARecordOnFirstQueryAndLevelUpWithTheCaller) {
    auto& building = Building(3);
    // A reference into the component, so the check after the update sees the level the save system
    // wrote to the caller's building.
    auto& level = building.GetComponent<outpost::BuildingBase>()->buildingLevel;
    // This query is what creates the record. UpdateBuildingLevel needs it to exist, as the
    // building with id 99 shows below.
    EXPECT_EQ(save.GetBuildingLevel(building), 0);
    EXPECT_EQ(Preferences::GetString("BuildingData"), "{\"data\":[{\"buildingID\":3,\"buildingLevel\":0}]}");
    save.UpdateBuildingLevel(building);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(save.GetBuildingLevel(building), 1);
    EXPECT_TRUE(world.Logged("Update: 1"));
    auto& unknown = Building(99);
    unknown.GetComponent<outpost::BuildingBase>()->buildingLevel = 5;
    // Id 99 was never queried, so there is no record to raise: the building keeps its level 5 and
    // the stored list is unchanged.
    save.UpdateBuildingLevel(unknown);
    EXPECT_EQ(unknown.GetComponent<outpost::BuildingBase>()->buildingLevel, 5);
    EXPECT_EQ(Preferences::GetString("BuildingData"), "{\"data\":[{\"buildingID\":3,\"buildingLevel\":1}]}");
}

TEST_F(SaveSystemTest, AnObjectWithoutABuildingHasNoLevelAndChangesNoRecord) {
    auto& plain = engine::GameObject::Create("Crate");
    EXPECT_EQ(save.GetBuildingLevel(plain), 0);
    // The missing component is reported in the log, and nothing is written, not even an empty
    // list.
    save.UpdateBuildingLevel(plain);
    EXPECT_FALSE(Preferences::HasKey("BuildingData"));
    EXPECT_TRUE(world.Logged("SaveSystem: Crate is no building; it has no level"));
}

TEST_F(SaveSystemTest, CheckpointIsStoredAsPresence) {
    save.PastCheckpoint();
    EXPECT_EQ(Preferences::GetInt("PastCheckpoint"), 1);
    EXPECT_TRUE(game.data->PastCheckpoint);
}

TEST(SaveSystemRestart, EverythingSetIsThereAtTheNextLaunch) {
    TestWorld world;
    {
        // The scene lives in its own block so that it is gone before the restart; the second scene
        // can then take its values only from the store.
        GameScene game(world);
        game.save->AddCurrencyAmount(CurrencyTypes::MONEY, 250);
        // One gain covers three stored values: the balance, the total of 12, and the first rank,
        // which needs 10.
        game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, 12);
        game.save->AddPlayerTroop(PlayerAIType::Flamethrower);
        game.save->PastCheckpoint();
        auto& building = Building(6);
        game.save->GetBuildingLevel(building);
        game.save->UpdateBuildingLevel(building);
    }
    world.Restart();
    GameScene game(world);
    EXPECT_EQ(game.save->GetBuildingLevel(Building(6)), 1);
    EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::MONEY), 250);
    EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 12);
    EXPECT_EQ(game.save->GetTotalWorkUnits(), 12);
    EXPECT_EQ(game.data->playerRank, 1);
    ASSERT_EQ(game.data->playerSavedTroops.troopData.size(), 1u);
    EXPECT_EQ(game.data->playerSavedTroops.troopData[0].unitType, PlayerAIType::Flamethrower);
    EXPECT_TRUE(game.data->PastCheckpoint);
}

TEST(SaveSystemRestart, AStoredWorkerUnitTotalNearTheLimitStopsThereAndNeverGoesBackwards) {
    TestWorld world;
    // Stored before the scene exists, because the total is taken over when the scene loads.
    Preferences::SetInt("Total_WORKER_UNITS", 2147483640);
    GameScene game(world);
    ASSERT_EQ(game.save->GetTotalWorkUnits(), 2147483640);
    // The first reward would pass the limit by 93 and is cut off there; the second starts at the
    // limit and must leave the total where it is, not turn it negative.
    for (int reward : {100, 100}) {
        game.save->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, reward);
        EXPECT_EQ(game.save->GetTotalWorkUnits(), std::numeric_limits<int>::max());
        EXPECT_EQ(Preferences::GetInt("Total_WORKER_UNITS"), std::numeric_limits<int>::max());
    }
}

TEST(SaveSystemRestart, AnUnreadableRecordStartsEmptyAndItsTextIsKept) {
    TestWorld world;
    // One text is cut off in the middle and the other is valid JSON with text in place of the
    // list; both take the same path.
    Preferences::SetString("MissionsData", "{\"missionData\":[{\"missionID\":");
    Preferences::SetString("PlayerUnits", "{\"troopData\":\"three\"}");
    GameScene game(world);
    EXPECT_TRUE(game.data->AllMissions.missionData.empty());
    EXPECT_TRUE(game.data->playerSavedTroops.troopData.empty());
    EXPECT_EQ(Preferences::GetString("MissionsData_unreadable"), "{\"missionData\":[{\"missionID\":");
    EXPECT_EQ(Preferences::GetString("PlayerUnits_unreadable"), "{\"troopData\":\"three\"}");
    int errors = 0;
    // `rfind` with position 0 matches only at the start of a line, and each match adds 1, so the
    // count also catches a message logged twice.
    for (auto& line : world.log()) errors += line.rfind("SaveData: the record \"MissionsData\" cannot be read", 0) == 0;
    EXPECT_EQ(errors, 1);
    // A later launch with the bad text still in place does not replace the first copy.
    Preferences::SetString("MissionsData", "garbage two");
    world.Restart();
    GameScene again(world);
    EXPECT_EQ(Preferences::GetString("MissionsData_unreadable"), "{\"missionData\":[{\"missionID\":");
}

// `text` is a std::string because some rows are built at run time and are very long.
struct UnreadableCase {
    const char* name;
    std::string text;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Builds only nested arrays: depth 3 gives `[[[]]]`.
std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// Wraps an empty array in objects, so depth 2 gives `{"missionData":{"missionData":[]}}`, which is
// three levels in all.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"missionData":)";
    return text + "[]" + std::string(static_cast<std::size_t>(depth), '}');
}

class UnreadableMissions : public ::testing::TestWithParam<UnreadableCase> {};

// Valid JSON that is no such record, and numbers an int member cannot hold, are as unreadable as
// broken text: the list starts empty and the text is kept.
TEST_P(UnreadableMissions, StartEmptyAndKeepTheText) {
    TestWorld world;
    // Must come before the scene, which loads the record as it is built.
    Preferences::SetString("MissionsData", GetParam().text);
    GameScene game(world);
    EXPECT_TRUE(game.data->AllMissions.missionData.empty());
    EXPECT_EQ(Preferences::GetString("MissionsData_unreadable"), GetParam().text);
    int errors = 0;
    for (auto& line : world.log()) errors += line.rfind("SaveData: the record \"MissionsData\" cannot be read", 0) == 0;
    EXPECT_EQ(errors, 1);
}

// Depth counts inside members that are otherwise ignored, as the padding row shows. The integer
// rows must fail by range and not by narrowing: 18446744073709551615 would become -1 if its low
// bits were taken. With 100000 levels, loading has to end in a refusal and not in an exhausted
// stack.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableMissions,
    ::testing::Values(UnreadableCase{"Null", "null"}, UnreadableCase{"Array", "[1,2,3]"},
                      UnreadableCase{"Number", "42"}, UnreadableCase{"DeeplyNested", Nested(100000)},
                      UnreadableCase{"DeepObjects", NestedObjects(100000)},
                      UnreadableCase{"DeepUnlistedMember", R"({"missionData":[],"padding":)" + Nested(100000) + "}"},
                      UnreadableCase{"DeepMember", R"({"missionData":[{"missionID":)" + NestedObjects(100000) + "}]}"},
                      UnreadableCase{"ElementNotAnObject", R"({"missionData":[1,2]})"},
                      UnreadableCase{"HugeDouble", R"({"missionData":[{"missionID":1e300}]})"},
                      UnreadableCase{"BeyondInt", R"({"missionData":[{"timeStamp":2147483648}]})"},
                      UnreadableCase{"BelowInt", R"({"missionData":[{"missionProgress":-2147483649}]})"},
                      UnreadableCase{"BeyondInt64", R"({"missionData":[{"missionID":18446744073709551615}]})"},
                      UnreadableCase{"Fraction", R"({"missionData":[{"missionID":2.5}]})"},
                      UnreadableCase{"BoolForInt", R"({"missionData":[{"missionID":true}]})"}),
    [](const auto& p) { return std::string(p.param.name); });

// Members not listed are ignored, so padding one shows exactly where the depth limit lies.
TEST(SavedRecords, AreReadUpToTheirDepthLimitAndRefusedPastIt) {
    // Ties the depths below and the number in the expected message to the constant; changing the
    // limit stops the build here until they are adapted.
    static_assert(outpost::kMaxRecordDepth == 32);
    struct Case {
        int depth;
        bool refused;
    };
    for (const Case& c : {Case{32, false}, Case{33, true}, Case{100000, true}}) {
        // The outer object is a level of its own, so the padding gets one level less: for 32 it is
        // 31 arrays inside one object.
        const std::string text = R"({"missionData":[{"missionID":4}],"padding":)" + Nested(c.depth - 1) + "}";
        if (!c.refused) {
            EXPECT_EQ(outpost::DeserializeRecord<outpost::MissionsData>(text).missionData.size(), 1u) << c.depth;
            continue;
        }
        try {
            (void)outpost::DeserializeRecord<outpost::MissionsData>(text);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << c.depth << " levels were read";
        } catch (const nlohmann::json::parse_error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 32 levels"), std::string::npos) << e.what();
        }
    }
}

TEST(SaveSystemRestart, AWholeNumberWrittenAsADoubleStillReads) {
    TestWorld world;
    Preferences::SetString("MissionsData", R"({"missionData":[{"missionID":3.0,"timeStamp":-2147483648}]})");
    GameScene game(world);
    ASSERT_EQ(game.data->AllMissions.missionData.size(), 1u);
    EXPECT_EQ(game.data->AllMissions.missionData[0].missionID, 3);
    EXPECT_EQ(game.data->AllMissions.missionData[0].timeStamp, std::numeric_limits<std::int32_t>::min());
    // No copy was made, so the double counted as readable and not as damage that happened to give
    // the right number.
    EXPECT_FALSE(Preferences::HasKey("MissionsData_unreadable"));
}

TEST(SaveSystemRestart, ARecordStoredAsAnotherTypeIsKeptInThatType) {
    TestWorld world;
    // Both keys normally hold text. The copies are read back with the int and float getters, using
    // fallbacks that differ from the stored values, to show that the type survived as well.
    Preferences::SetInt("MissionsData", 7);
    Preferences::SetFloat("BuildingData", 2.5f);
    GameScene game(world);
    EXPECT_TRUE(game.data->AllMissions.missionData.empty());
    EXPECT_TRUE(game.data->buildingsData.data.empty());
    EXPECT_EQ(Preferences::GetInt("MissionsData_unreadable", -1), 7);
    EXPECT_EQ(Preferences::GetFloat("BuildingData_unreadable", -1.0f), 2.5f);
    EXPECT_TRUE(world.Logged(
        "SaveData: the record \"MissionsData\" cannot be read (it holds no record text); starting it afresh, the "
        "original is kept under \"MissionsData_unreadable\""));
}

// Writes `value` under `key` with the int type tag, past the facade's int-only setter, as a
// hand-edited or foreign file would.
void StoreRawInt(const TestWorld& world, const std::string& key, const std::string& sqlValue) {
    // Opens its own connection to the database file, beside the one the world uses, and closes it
    // before returning.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((world.dataDir() / "preferences.sqlite3").c_str(), &db), SQLITE_OK);
    // `sqlValue` goes into the statement as it stands, so a text value has to bring its own
    // quotes, as in `'lots'`. An existing row for the key is replaced.
    const std::string sql = "INSERT OR REPLACE INTO preferences (key, type, value) VALUES ('" + key + "', 1, " +
                            sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(SaveSystemRestart, ABalanceThatIsNoIntIsReportedKeptAndStartsAtZero) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*store)(const TestWorld&);
        const char* keptText;  // what the copy reads as text, when it is text
    };
    // Text made only of digits is not converted: "33414" is kept aside and the balance starts at
    // 0. 4294967296 would also read as 0 if it were narrowed, so the copy and the log line are
    // what prove it was refused.
    const Case cases[] = {
        {"text", [](const TestWorld&) { Preferences::SetString("MONEY", "33414"); }, "33414"},
        {"beyond int", [](const TestWorld& w) { StoreRawInt(w, "MONEY", "4294967296"); }, nullptr},
        {"below int", [](const TestWorld& w) { StoreRawInt(w, "MONEY", "-2147483649"); }, nullptr},
        {"text under the int tag", [](const TestWorld& w) { StoreRawInt(w, "MONEY", "'lots'"); }, nullptr},
        {"real under the int tag", [](const TestWorld& w) { StoreRawInt(w, "MONEY", "12.5"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // A sound neighbour: one bad balance must not reset the other or cause a copy of it.
        Preferences::SetInt("WORKER_UNITS", 5);
        c.store(world);
        GameScene game(world);
        EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::MONEY), 0);
        // Checks that the bad value was replaced in the store by a real 0, not just treated as 0
        // in memory.
        EXPECT_EQ(Preferences::TryGetInt("MONEY"), 0);
        EXPECT_TRUE(Preferences::HasKey("MONEY_unreadable"));
        if (c.keptText) {
            EXPECT_EQ(Preferences::GetString("MONEY_unreadable"), c.keptText);
        }
        EXPECT_EQ(game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 5);
        EXPECT_FALSE(Preferences::HasKey("WORKER_UNITS_unreadable"));
        int errors = 0;
        for (auto& line : world.log()) errors += line.rfind("SaveData: the value \"MONEY\" cannot be read", 0) == 0;
        EXPECT_EQ(errors, 1);
    }
}

// Records are written from the texts made at load and at each change; whatever changed them, the
// stored text is the whole list's, in this build's form even where the loaded text was shorter.
TEST(SaveSystemRestart, ChangesAfterLoadingStoreTheWholeListAsThisBuildWritesIt) {
    TestWorld world;
    Preferences::SetString("MissionsData", R"({"missionData":[{"missionID":3},)"
                                           R"({"missionID":7,"missionProgress":2,"timeStamp":9,"missionCompleted":false,"purchaseCompleted":false},)"
                                           R"({"missionID":8,"missionCompleted":true}]})");
    GameScene game(world);
    auto stored = [] { return Preferences::GetString("MissionsData"); };
    // A reference to the live list, so the edits below change the data that gets written.
    auto& records = game.data->AllMissions.missionData;
    auto& mission = engine::GameObject::Create("m").AddComponent<outpost::MissionController>();
    mission.missionID = 7;
    // Mission 7 is the second record, so this changes a record between two that were loaded in a
    // shorter form.
    game.save->UpdateMissionStatus(mission);
    EXPECT_EQ(stored(), outpost::SerializeRecord(game.data->AllMissions));
    EXPECT_EQ(records[1].missionCompleted, true);
    records.erase(records.begin());
    // After the erase, index 1 is mission 8, which had been the third record. Both the shift and
    // the new progress must show in the stored text.
    records[1].missionProgress = 40;  // changed by hand, as a tool or a test might
    game.data->UpdateMissionData();
    EXPECT_EQ(stored(), outpost::SerializeRecord(game.data->AllMissions));
    mission.missionID = 12;
    game.save->UpdateMissionStatus(mission);
    // Mission 8 was loaded without a stamp and is written with `timeStamp` 0. Missions 7 and 12
    // carry the same stamp because the clock does not move in this test.
    EXPECT_EQ(stored(), "{\"missionData\":[{\"missionID\":7,\"missionProgress\":2,\"timeStamp\":" +
                            std::to_string(outpost::Epoch::Current()) +
                            ",\"missionCompleted\":true,\"purchaseCompleted\":false},{\"missionID\":8,\"missionProgress\":40,"
                            "\"timeStamp\":0,\"missionCompleted\":true,\"purchaseCompleted\":false},{\"missionID\":12,"
                            "\"missionProgress\":0,\"timeStamp\":" +
                            std::to_string(outpost::Epoch::Current()) + ",\"missionCompleted\":true,\"purchaseCompleted\":false}]}");
}

TEST(SaveSystemRestart, AStoredRankOutsideTheTableIsClampedIntoIt) {
    // Ranks run from 0 to 3, so 9 becomes 3 and -4 becomes 0.
    for (auto [stored, expected] : {std::pair{9, 3}, std::pair{-4, 0}}) {
        TestWorld world;
        Preferences::SetInt("PlayerRank", stored);
        GameScene game(world);
        EXPECT_EQ(game.data->playerRank, expected) << stored;
    }
}

// One row with a stored text and the records it must load as. An empty list of records is a valid
// result here, not a sign of failure.
struct StoredTextCase {
    const char* name;
    const char* text;
    std::vector<outpost::MissionData> records;
};

void PrintTo(const StoredTextCase& c, std::ostream* os) { *os << c.name; }

class StoredMissions : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(StoredMissions, ReadWithZeroForMissingMembersAndExtraMembersIgnored) {
    TestWorld world;
    Preferences::SetString("MissionsData", GetParam().text);
    GameScene game(world);
    EXPECT_EQ(game.data->AllMissions.missionData, GetParam().records);
    // Gaps and unknown members are no damage, so no copy may appear; an empty list alone would not
    // tell the two apart in the "NoList" row.
    EXPECT_FALSE(Preferences::HasKey("MissionsData_unreadable"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredMissions,
    ::testing::Values(
        StoredTextCase{"Complete", R"({"missionData":[{"missionID":3,"missionProgress":2,"timeStamp":9,"missionCompleted":true,"purchaseCompleted":false}]})",
                       {{3, 2, 9, true, false}}},
        StoredTextCase{"MissingMembers", R"({"missionData":[{"missionID":3}]})", {{3, 0, 0, false, false}}},
        StoredTextCase{"NullMembers", R"({"missionData":[{"missionID":3,"timeStamp":null}]})", {{3, 0, 0, false, false}}},
        StoredTextCase{"ExtraMembers", R"({"version":2,"missionData":[{"missionID":3,"colour":"red"}]})",
                       {{3, 0, 0, false, false}}},
        StoredTextCase{"NoList", R"({})", {}}),
    [](const auto& p) { return std::string(p.param.name); });

// `unixSeconds` is a double because the fraction matters to the conversion.
struct EpochCase {
    double unixSeconds;
    std::int32_t epoch;
};

void PrintTo(const EpochCase& c, std::ostream* os) { *os << c.unixSeconds; }

class EpochConversion : public ::testing::TestWithParam<EpochCase> {};

TEST_P(EpochConversion, CountsWholeSecondsFrom2021TruncatingTowardZero) {
    EXPECT_EQ(outpost::Epoch::FromUnixSeconds(GetParam().unixSeconds), GetParam().epoch);
}

// 1609459200 is midnight UTC on 1 January 2021. Half a second earlier gives -0.5, which truncates
// to 0 where rounding down would give -1. The last row is three years of 365 days, 1095 × 86400 =
// 94608000.
INSTANTIATE_TEST_SUITE_P(Table, EpochConversion,
                         ::testing::Values(EpochCase{1609459200.0, 0}, EpochCase{1609459260.0, 60},
                                           EpochCase{1609459260.9, 60}, EpochCase{1609459199.5, 0},
                                           EpochCase{1609459198.0, -2}, EpochCase{1704067200.0, 94608000}));

TEST(Epoch, ReadsTheEngineClockAndMeasuresBothWays) {
    outpost::testing::TestWorldOptions options;
    // Starts the engine clock 60 seconds after the zero point, which makes the current stamp 60.
    options.utcStart = 1609459260.0;
    TestWorld world(options);
    EXPECT_EQ(outpost::Epoch::Current(), 60);
    // The distance has no sign: 100 lies 40 seconds after the current 60, and 5 lies 4 seconds
    // before 9, and both come out positive.
    EXPECT_EQ(outpost::Epoch::SecondsElapsed(100), 40);
    EXPECT_EQ(outpost::Epoch::SecondsElapsed(5, 9), 4);
}

}  // namespace
