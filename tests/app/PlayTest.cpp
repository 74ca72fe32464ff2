#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using outpost::testing::ProcessResult;
using ::testing::HasSubstr;
using ::testing::Not;

/// Level 1 played headless by a scripted stick, the way a player walks it, on one data folder
/// across launches.
struct Play : ::testing::Test {
    outpost::testing::TempFolder dir{"outpost-play"};

    ProcessResult Run(const std::string& seconds, const std::string& stick = {}) {
        std::vector<std::string> args = {"--headless", "--assets", OUTPOST_SOURCE_DIR "/assets", "--data-dir",
                                         (dir.path / "save").string(), "--seconds", seconds, "--privacy-popup", "accept"};
        if (!stick.empty()) {
            const fs::path file = dir.path / "stick";
            std::ofstream(file) << stick;
            args.insert(args.end(), {"--stick", file.string()});
        }
        return outpost::testing::RunProcess(OUTPOST_EXECUTABLE, args);
    }
};

TEST_F(Play, TheCommanderWorksTheRangeByTheStickAndItsTroopsJoinTheSavedSquad) {
    const ProcessResult first = Run("10",
                                    "0.1 0 0      # the level comes up\n"
                                    "2 0.6 0.4    # from the start to the middle of the target range\n"
                                    "1 0 0        # let go: the range is worked\n"
                                    "0.05 0.1 0   # a touch of the stick stops the work\n"
                                    "3 0 0        # let go again: it goes on and is done\n"
                                    "1 0 -1       # and out of the range\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, HasSubstr("design events: FirstAppLaunch MissionCompleted:1 MissionCompleted:1\n"));
    EXPECT_THAT(first.out, HasSubstr("#1 Target range: closed, saved completed"));
    for (const char* untouched : {"#2 Vegetable patch: open\n", "#3 Lookout: open\n", "#21 Grenade pit: open\n"})
        EXPECT_THAT(first.out, HasSubstr(untouched));
    EXPECT_THAT(first.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 5, Total_WORKER_UNITS 5\n"));
    EXPECT_THAT(first.out, HasSubstr("commander at x 6.0, z -1.0\n"));
    EXPECT_THAT(first.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n"));

    const ProcessResult second = Run("1");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr("design events: AppLaunch\n"));
    EXPECT_THAT(second.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n")) << "the saved squad came back";
    EXPECT_THAT(second.out, HasSubstr("#1 Target range: closed, saved completed"));
}

TEST_F(Play, WalkingThroughAZoneWithoutLettingGoWorksNothing) {
    // Across the range and on, the stick held all the way.
    const ProcessResult run = Run("5", "0.1 0 0\n3 0.6 0.4\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("#1 Target range: open\n"));
    EXPECT_THAT(run.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0\n"));
    EXPECT_THAT(run.out, HasSubstr("squad: Hero\n"));
}

// Another engineer adds enemies and a fight mission to Level 1. Until then this test stands
// aside; once the level has one it fails until the walk to that fight is scripted here.
TEST_F(Play, AFightIsFought) {
    std::ifstream level(OUTPOST_SOURCE_DIR "/assets/scenes/Level 1.json");
    const std::string text((std::istreambuf_iterator<char>(level)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    if (text.find("outpost::ObjectMoverMissionController") == std::string::npos)
        GTEST_SKIP() << "Level 1 has no fight mission yet";
    FAIL() << "Level 1 has a fight mission now: script the walk into it, let go of the stick, and check here that "
              "the enemies die, the mission completes and the squad's losses are saved";
}

}  // namespace
