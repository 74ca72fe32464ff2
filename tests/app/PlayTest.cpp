/*
 * Plays the built game as a child process and judges it by its exit code and the text it prints. A
 * Play test writes a stick script, runs the game headless on a data folder of its own, and may
 * launch it again on the same folder, so that the second run shows what the first one saved. The
 * full-disk test goes through a shell instead, which can point the game's standard output at a
 * device that refuses writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

    // An empty `stick` leaves out --stick, so nothing steers the commander. The save folder stays
    // the same for each call within a test, while gtest builds a new fixture, and with it a new
    // folder, for the next test.
    ProcessResult Run(const std::string& seconds, const std::string& stick = {}) {
        std::vector<std::string> args = {"--headless", "--assets", OUTPOST_SOURCE_DIR "/assets", "--data-dir",
                                         (dir.path / "save").string(), "--seconds", seconds, "--privacy-popup", "accept"};
        if (!stick.empty()) {
            const fs::path file = dir.path / "stick";
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the game opens it. A later call overwrites the script of the
            // one before.
            std::ofstream(file) << stick;
            args.insert(args.end(), {"--stick", file.string()});
        }
        return outpost::testing::RunProcess(OUTPOST_EXECUTABLE, args);
    }
};

TEST_F(Play, TheCommanderWorksTheRangeByTheStickAndItsTroopsJoinTheSavedSquad) {
    // The steps add up to 7.15 s; for the rest of the 10 s the stick is at rest, with the
    // commander already out of the range.
    const ProcessResult first = Run("10",
                                    "0.1 0 0      # the level comes up\n"
                                    "2 0.6 0.4    # from the start to the middle of the target range\n"
                                    "1 0 0        # let go: the range is worked\n"
                                    "0.05 0.1 0   # a touch of the stick stops the work\n"
                                    "3 0 0        # let go again: it goes on and is done\n"
                                    "1 0 -1       # and out of the range\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The newline right after the last event makes this fail if a further event was reported.
    EXPECT_THAT(first.out, HasSubstr("design events: FirstAppLaunch MissionCompleted:1\n"));
    EXPECT_THAT(first.out, HasSubstr("#1 Target range: closed, saved completed"));
    for (const char* untouched : {"#2 Vegetable patch: open\n", "#3 Lookout: open\n", "#21 Grenade pit: open\n"})
        EXPECT_THAT(first.out, HasSubstr(untouched));
    EXPECT_THAT(first.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 5, Total_WORKER_UNITS 5\n"));
    // The places in these tests fit a start at the origin and 5 units a second at full stick: 2 s
    // of 0.6 and 0.4 lead to x 6, z 4, and 1 s of -1 then takes z to -1. The 0.05 s touch adds
    // 0.025 to x, which one decimal hides.
    EXPECT_THAT(first.out, HasSubstr("commander at x 6.0, z -1.0\n"));
    EXPECT_THAT(first.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n"));

    // No stick this time: loading a finished mission must bring back its state and squad without
    // reporting MissionCompleted again.
    const ProcessResult second = Run("1");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr("design events: AppLaunch\n"));
    EXPECT_THAT(second.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n")) << "the saved squad came back";
    EXPECT_THAT(second.out, HasSubstr("#1 Target range: closed, saved completed"));
}

// The walk ends near x 9, z 6, and there the stick rests for the remaining 1.9 s. Letting go
// beyond the range must not work the range that was crossed earlier.
TEST_F(Play, WalkingThroughAZoneWithoutLettingGoWorksNothing) {
    // Across the range and on, the stick held all the way.
    const ProcessResult run = Run("5", "0.1 0 0\n3 0.6 0.4\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("#1 Target range: open\n"));
    EXPECT_THAT(run.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0\n"));
    EXPECT_THAT(run.out, HasSubstr("squad: Hero\n"));
}

// The enemy outpost west of the start needs troops: with the range's three beside the hero the
// squad wins it without a loss, and the win is kept.
TEST_F(Play, AFightIsFought) {
    // From x 6, z 4 the 3.4 s walk covers 17 units towards negative x and 0.1176 × 17 = 2 in z,
    // which gives the expected x -11, z 6.
    const ProcessResult first = Run("16",
                                    "0.1 0 0         # the level comes up\n"
                                    "2 0.6 0.4       # into the target range\n"
                                    "3 0 0           # let go: the range is done and its troops join\n"
                                    "3.4 -1 0.1176   # across to the enemy outpost\n"
                                    "6 0 0           # let go: the squad fights\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, HasSubstr("design events: FirstAppLaunch MissionCompleted:1 MissionCompleted:61\n"));
    EXPECT_THAT(first.out, HasSubstr("#61 Enemy outpost: closed, saved completed"));
    // The range pays 5, as in the first test, so the outpost accounts for the other 6.
    EXPECT_THAT(first.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 11, Total_WORKER_UNITS 11\n"));
    EXPECT_THAT(first.out, HasSubstr("commander at x -11.0, z 6.0\n"));
    EXPECT_THAT(first.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n"));

    const ProcessResult second = Run("1");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr("#61 Enemy outpost: closed, saved completed"));
    EXPECT_THAT(second.out, HasSubstr("squad: Hero Rifleman Autorifleman Marksman\n"));
    EXPECT_THAT(second.out, HasSubstr("Total_WORKER_UNITS 11\n")) << "a won fight is not paid again";
}

TEST_F(Play, TheHeroAloneLosesTheFightAndANewHeroStartsAtTheRespawnPoint) {
    // 2.2 s at full stick is 11 units, and 0.5454 × 11 = 6 in z: the same spot as in the won
    // fight, but without the range's troops. The 12 s of rest leave time to lose and to come back.
    const ProcessResult run = Run("15", "0.1 0 0\n2.2 -1 0.5454\n12 0 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("design events: FirstAppLaunch\n"));
    EXPECT_THAT(run.out, HasSubstr("commander at x 0.0, z -3.0\n"));
    EXPECT_THAT(run.out, HasSubstr("squad: Hero\n"));
    // The enemies are back and the outpost can be fought again.
    EXPECT_THAT(run.out, HasSubstr("#61 Enemy outpost: open\n"));
    EXPECT_THAT(run.out, HasSubstr("balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0\n"));
}

/// What the user asked to have written, on a disk that is full: never a run that ended well.
TEST(FullDisk, EveryRequestedOutputThatCannotBeWrittenIsExitOneWithAMessage) {
    outpost::testing::TempFolder dir{"outpost-full"};
    const std::string save = (dir.path / "save").string(), assets = OUTPOST_SOURCE_DIR "/assets";
    struct Case {
        const char* name;
        // An entry that starts with > is a redirection for the shell; the others are arguments of
        // the game.
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"summary", {"--headless", "--seconds", "0.1", "--assets", assets, "--data-dir", save, "> /dev/full"},
         "cannot write to standard output: No space left on device"},
        {"asset report", {"--check-assets", "--assets", assets, "> /dev/full"},
         "cannot write to standard output: No space left on device"},
        {"help", {"--help", "> /dev/full"}, "cannot write to standard output: No space left on device"},
        {"screenshot", {"--screenshot", "/dev/full", "--seconds", "0.1", "--privacy-popup", "accept", "--assets", assets,
                        "--data-dir", save},
         "cannot write the screenshot '/dev/full': No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell only redirects: the game's own arguments reach it unchanged.
        std::vector<std::string> args = {"-c", "", OUTPOST_EXECUTABLE};
        // After -c, sh takes the next argument as its script, the one after that as $0 and the
        // rest as $1 onwards. exec puts the game in the shell's place, so the exit code is the
        // game's own.
        std::string script = "exec \"$0\"", redirect;
        for (const std::string& arg : c.args) {
            if (arg.starts_with(">")) {
                redirect = " " + arg;
                continue;
            }
            args.push_back(arg);
            // Three entries come before the game's arguments, so the first one pushed makes the
            // size 4 and becomes ${1}. The screenshot case has ten arguments, and without braces
            // $10 would mean $1 followed by a 0. The quotes keep an argument with spaces in one
            // piece.
            script += " \"${" + std::to_string(args.size() - 3) + "}\"";
        }
        args[1] = script + redirect;
        const ProcessResult run = outpost::testing::RunProcess("/bin/sh", args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

}  // namespace
