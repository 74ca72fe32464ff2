/*
 * Checks that malformed level text is refused with an exact log message, that a full chunk still
 * parses, and that a mission with an unknown reward is built all the same. Level and Missions
 * assemble small JSON strings, and Parse answers with an empty optional when it refuses one. The
 * last test carries the parsed level on through LevelBuilder and inspects the mission found in the
 * world.
 */
#include "levels/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/FindObjects.h"
#include "game/missions/MissionController.h"
#include "levels/LevelBuilder.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::LevelFile;
using outpost::testing::TestWorld;

// Wraps comma-separated chunk objects in a level with one rank row, so a case only has to spell
// out its chunks.
std::string Level(const std::string& chunks) {
    return R"({"scene":"Test","ranks":[{"pointsRequiredForNextRank":10,"rankName":"Private"}],"chunks":[)" + chunks +
           "]}";
}

// Puts a comma before each entry but the first: 2 gives {"name":"m0"},{"name":"m1"}, and 0 gives
// an empty string.
std::string Missions(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::string(R"({"name":"m)") + std::to_string(i) + "\"}";
    return list;
}

struct BadFileCase {
    const char* name;
    std::string text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadLevelFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadLevelFile, IsRefusedWithWhatIsWrong) {
    TestWorld world;
    EXPECT_EQ(LevelFile::Parse(GetParam().text, "test.json"), std::nullopt);
    EXPECT_TRUE(world.Logged(std::string("Level file test.json is not valid: ") + GetParam().error)) << world.log().back();
}

// NoRankRows writes out the whole file because Level puts in a rank row. The names become test
// name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFile,
    ::testing::Values(
        BadFileCase{"ChunkIdUsedTwice", Level(R"({"id":1,"missions":[]},{"id":1,"missions":[]})"),
                    "chunk 1 appears twice"},
        BadFileCase{"NegativeChunkId", Level(R"({"id":-1,"missions":[]})"), "chunk -1: ids start at 0"},
        BadFileCase{"MoreMissionsThanIds", Level(R"({"id":0,"missions":[)" + Missions(21) + "]}"),
                    "chunk 0 holds 21 missions; at most 20 fit"},
        BadFileCase{"UnknownMissionType", Level(R"({"id":0,"missions":[{"name":"a","type":"DANCING"}]})"),
                    "unknown mission type DANCING"},
        BadFileCase{"NoRankRows", R"({"scene":"Test","ranks":[],"chunks":[]})", "the rank table needs at least one row"}),
    [](const auto& p) { return std::string(p.param.name); });

// The upper edge of the limit: 20 pass, while the table above has 21 refused.
TEST(LevelFile, TwentyMissionsFitAChunk) {
    TestWorld world;
    auto level = LevelFile::Parse(Level(R"({"id":0,"missions":[)" + Missions(20) + "]}"), "test.json");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->chunks.at(0).missions.size(), 20u);
}

TEST(LevelBuilder, AMissionNamingAnUnknownRewardTemplateIsReported) {
    TestWorld world;
    auto level = LevelFile::Parse(
        Level(R"({"id":0,"missions":[{"name":"Dig","reward":{"prefab":"Nugget","amount":3}}]})"), "test.json");
    ASSERT_TRUE(level.has_value());
    engine::Assets assets;
    world.Build([&] { outpost::LevelBuilder(*level, assets).Build(); });
    world.StepFrame();
    EXPECT_TRUE(world.Logged("Level Test: mission Dig names no template Nugget; it pays nothing"));
    auto missions = engine::FindObjectsOfType<outpost::MissionController>();
    ASSERT_EQ(missions.size(), 1u);
    // The mission itself is kept; only its reward template stays null.
    EXPECT_EQ(missions[0]->missionRewardsData.rewardGO, nullptr);
}

}  // namespace
