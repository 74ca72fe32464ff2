/*
 * Checks the command line mostly from outside: it starts the real executable and reads its exit
 * code, output and error text, and it looks for the save file to tell whether the game ran. Where
 * the parser's answer is enough, tests call CommandLine::Parse directly. Runs that could reach the
 * save get a temporary data folder. The later tests cover --vsync, from parsing to the line the
 * engine logs when the window opens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "engine/DataDirectory.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using outpost::testing::ProcessResult;
using ::testing::HasSubstr;
using ::testing::Not;

struct TempDir : outpost::testing::TempFolder {
    TempDir() : TempFolder("outpost-cli") {}
};

// Puts --headless and the shipped assets in front of the given arguments. Tests that need a
// window, or need --headless to be absent, call RunProcess directly instead.
ProcessResult Outpost(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--assets", OUTPOST_SOURCE_DIR "/assets"});
    return outpost::testing::RunProcess(OUTPOST_EXECUTABLE, args);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;  // "DIR" stands for a fresh folder
    const char* message;
};

// Every refusal is a clear line on standard error and exit code 2, never an abort.
TEST(CommandLine, ABadArgumentIsRefusedWithExitCode2AndAMessage) {
    const std::string longName(60, 'n');
    // The file in the folder holds the single text "x", which is why the bad stick script is
    // reported as having 1 value. The long path has seven names of 60 characters, each with a
    // slash, so 427 characters on top of the temporary folder and past the limit of 400.
    const RefusedCase cases[] = {
        {"seconds not a number", {"--seconds", "abc"}, "--seconds: expected a number of seconds"},
        {"seconds nan", {"--seconds", "nan"}, "not \"nan\""},
        {"seconds infinite", {"--seconds", "inf"}, "not \"inf\""},
        {"seconds beyond a year", {"--seconds", "1e12"}, "not \"1e12\""},
        {"seconds far beyond", {"--seconds", "1e300"}, "not \"1e300\""},
        {"seconds negative", {"--seconds", "-1"}, "not \"-1\""},
        {"seed not a number", {"--seed", "abc"}, "--seed"},
        {"assets missing", {"--assets", "DIR/none"}, "--assets"},
        {"stick script missing", {"--stick", "DIR/none"}, "--stick: cannot read 'DIR/none'"},
        {"stick script a folder", {"--stick", "DIR"}, "--stick: cannot read"},
        {"stick script with a bad step", {"--stick", "DIR/file"}, "DIR/file: line 1, step 1: expected \"seconds horizontal vertical\", got 1 values"},
        {"data dir empty", {"--data-dir", ""}, "cannot use the data directory '': no folder was given"},
        {"data dir is a file", {"--data-dir", "DIR/file"}, "it is a file, not a folder. Choose another folder with --data-dir."},
        {"data dir under a file", {"--data-dir", "DIR/file/save"}, "a part of its path is a file"},
        {"data dir too long",
         {"--data-dir", "DIR/" + longName + "/" + longName + "/" + longName + "/" + longName + "/" + longName + "/" +
                            longName + "/" + longName},
         "characters long; at most 400 fit"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path / "file") << "x";
        std::vector<std::string> args = c.args;
        for (auto& arg : args) {
            // Swaps the leading DIR for the real folder: with /tmp/a, "DIR/none" becomes
            // "/tmp/a/none". The expected message gets the same treatment below, at its first DIR.
            if (arg.rfind("DIR", 0) == 0) arg = dir.path.string() + arg.substr(3);
        }
        std::string message = c.message;
        if (auto at = message.find("DIR"); at != std::string::npos) message.replace(at, 3, dir.path.string());
        // Cases about other options get a data folder inside the temporary one, so a game that
        // started by mistake would leave its save where the last check looks.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", (dir.path / "save").string()});
        const ProcessResult result = Outpost(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(message));
        // "terminate called" is what the GNU C++ runtime prints when an exception is not caught.
        EXPECT_THAT(result.err, ::testing::Not(HasSubstr("terminate called")));
        EXPECT_FALSE(fs::exists(dir.path / "save" / "preferences.sqlite3")) << "the game ran";
    }
}

// The script stands in for a player without a window; a window has the player's own stick.
TEST(CommandLine, AStickScriptIsForHeadlessRunsOnly) {
    TempDir dir;
    // A well-formed step of seconds, horizontal and vertical, so the missing --headless is the one
    // reason left to refuse the line.
    std::ofstream(dir.path / "stick") << "1 1 0\n";
    const ProcessResult result = outpost::testing::RunProcess(
        OUTPOST_EXECUTABLE, {"--stick", (dir.path / "stick").string(), "--data-dir", (dir.path / "save").string()});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_THAT(result.err, HasSubstr("--stick requires --headless"));
}

TEST(CommandLine, AcceptsFractionsAndZeroSeconds) {
    for (const char* seconds : {"0", "0.5", "1e-3"}) {
        SCOPED_TRACE(seconds);
        TempDir dir;
        // Zero is a valid length: the run still has to end normally and print its game time.
        const ProcessResult result = Outpost({"--seconds", seconds, "--data-dir", dir.path.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr("s of game time"));
    }
}

TEST(CommandLine, HelpDocumentsTheOptionsAndTheExitCodes) {
    const ProcessResult result = outpost::testing::RunProcess(OUTPOST_EXECUTABLE, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* part : {"--assets", "--seed", "--stick", "--seconds", "--data-dir", "from 0 to 31536000", "Exit codes:",
                             "  0  the run ended and everything was saved", "  2  the command line is wrong",
                             "  3  another Outpost is using the data directory"}) {
        EXPECT_THAT(result.out, HasSubstr(part));
    }
}

// Defaults that hold only headless must not read as the window's: the help says where each holds.
TEST(CommandLine, HelpShowsNoHeadlessDefaultAsIfItHeldInTheWindow) {
    std::ostringstream out, err;
    const char* argv[] = {"outpost", "--help"};
    const auto line = outpost::CommandLine::Parse(2, argv, out, err);
    // Help sets an exit code too, the one for success, so the caller stops there without starting
    // a game.
    EXPECT_EQ(line.exitCode, std::optional<int>(outpost::kExitOk));
    const std::string help = out.str();
    // The help prints a default as "=value" right after the option, as in "--vsync on|off=on", so
    // these two texts would present a headless default as a general one.
    for (const char* shownAsDefault : {"=60", "=accept-after:1"}) EXPECT_THAT(help, Not(HasSubstr(shownAsDefault))) << help;
    for (const char* said : {"headless (default 60)", "screenshot (default 1)", "until quit", "headless default accept-after:1",
                             "the window shows the dialog unless given"})
        EXPECT_THAT(help, HasSubstr(said)) << help;
}

TEST(CommandLine, ABadPrivacyPopupPolicyListsTheValidOnes) {
    for (const char* bad : {"sometimes", "accept-after:-1", "accept-after:x", ""}) {
        SCOPED_TRACE(bad);
        std::ostringstream out, err;
        const char* argv[] = {"outpost", "--privacy-popup", bad};
        const auto line = outpost::CommandLine::Parse(3, argv, out, err);
        EXPECT_EQ(line.exitCode, std::optional<int>(outpost::kExitUsage));
        // The refused value is quoted back as typed, so an empty one reads as a pair of quotes.
        EXPECT_THAT(err.str(), HasSubstr("--privacy-popup: expected accept, accept-after:N (N seconds, 0 or more) or never, not \"" +
                                         std::string(bad) + "\""));
    }
}

// Root may write anywhere, so the game runs as a user the folder keeps out.
TEST(CommandLine, ADataDirectoryThatCannotBeWrittenIsRefusedAtStart) {
    TempDir dir;
    const fs::path save = dir.path / "save";
    fs::create_directories(save);
    // Others may list and enter the folders but not write to them.
    const auto readable = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    // The outer folder is opened to others as well. If they couldn't pass through it, the run
    // would fail on reaching `save` and not on creating files in it.
    fs::permissions(dir.path, readable);
    fs::permissions(save, readable);
    // The lambda hands back one string, so the exit code goes in front of the error text. A report
    // starting with "2 outpost: error:" therefore checks both at once.
    const std::string report = outpost::testing::RunUnprivileged([&] {
        const ProcessResult result = Outpost({"--seconds", "1", "--data-dir", save.string()});
        return std::to_string(result.exitCode) + " " + result.err;
    });
    EXPECT_THAT(report, ::testing::StartsWith("2 outpost: error: cannot use the data directory '" + save.string() +
                                              "': files cannot be created in it: Permission denied"));
}

// The lock is held by this test process, the game is a second process on the same folder.
TEST(CommandLine, ASecondOutpostOnTheSameDataDirectoryIsRefused) {
    TempDir dir;
    // `held` keeps the claim for as long as its directory object lives, so it has to stay in scope
    // during the first run.
    auto held = engine::DataDirectory::Claim(dir.path);
    ASSERT_NE(held.directory, nullptr) << held.reason;
    ProcessResult result = Outpost({"--seconds", "1", "--data-dir", dir.path.string()});
    EXPECT_EQ(result.exitCode, 3);
    // The process number in the message must be that of the holder, here the test itself.
    EXPECT_THAT(result.err, HasSubstr("cannot use the data directory '" + dir.path.string() + "': another Outpost (process " +
                                      std::to_string(getpid()) + ") is using it. Quit that game first"));
    EXPECT_FALSE(fs::exists(dir.path / "preferences.sqlite3")) << "the second game opened the save";

    // Dropping the directory object releases the claim. The same command then succeeds, which
    // shows that the claim was the sole reason for the refusal.
    held.directory.reset();
    result = Outpost({"--seconds", "1", "--data-dir", dir.path.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Vertical sync is a window matter: a headless run never shows a frame, so asking for it there is
// a wrong line like the other window options, not something silently ignored.
TEST(CommandLineVsync, IsOnOrOffAndRefusedOtherwise) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<bool> vsync;  // absent: refused with exit code 2
        const char* message;        // on standard error when refused
    };
    // "Not given" expects true, so vertical sync is on by default. The two headless cases put the
    // options in either order, because the exclusion must not depend on which comes first.
    const Case cases[] = {
        {"not given", {}, true, ""},
        {"on", {"--vsync", "on"}, true, ""},
        {"off", {"--vsync", "off"}, false, ""},
        {"off in one argument", {"--vsync=off"}, false, ""},
        {"with a screenshot", {"--vsync", "off", "--screenshot", "shot.png"}, false, ""},
        {"a bad value", {"--vsync", "maybe"}, std::nullopt, "--vsync: expected on or off, not \"maybe\""},
        {"upper case", {"--vsync", "OFF"}, std::nullopt, "expected on or off, not \"OFF\""},
        {"a flag's value", {"--vsync", "1"}, std::nullopt, "expected on or off, not \"1\""},
        {"empty", {"--vsync", ""}, std::nullopt, "expected on or off, not \"\""},
        {"missing value", {"--vsync"}, std::nullopt, "--vsync: 1 required on|off missing"},
        {"given twice", {"--vsync", "off", "--vsync", "on"}, std::nullopt, "--vsync: At Most 1 required but received 2"},
        {"headless", {"--headless", "--vsync", "off"}, std::nullopt, "--headless excludes --vsync"},
        {"headless after it", {"--vsync", "on", "--headless"}, std::nullopt, "--headless excludes --vsync"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"outpost"};
        for (const std::string& arg : c.args) argv.push_back(arg.c_str());
        std::ostringstream out, err;
        const auto line = outpost::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err);
        // Tests whether a value is expected at all, not whether it is true: for "off" the optional
        // holds false and still takes this branch.
        if (c.vsync) {
            EXPECT_FALSE(line.exitCode) << err.str();
            EXPECT_EQ(line.vsync, *c.vsync);
        } else {
            EXPECT_EQ(line.exitCode, std::optional<int>(outpost::kExitUsage));
            EXPECT_THAT(err.str(), HasSubstr(c.message));
        }
    }
}

TEST(CommandLineVsync, HelpNamesTheValues) {
    const ProcessResult result = outpost::testing::RunProcess(OUTPOST_EXECUTABLE, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // The bar is escaped because it means "or" in a regular expression. The run of white space
    // lets the help text break or pad the line before the description.
    EXPECT_THAT(result.out, ::testing::ContainsRegex("--vsync on\\|off=on Excludes: --headless[[:space:]]+Whether the window waits for the display's refresh"));
}

TEST(CommandLineVsync, ABadValueEndsTheProcessBeforeTheGameRuns) {
    TempDir dir;
    // Started without --headless and without a virtual display: the bad value has to end the
    // process before a window is needed.
    const ProcessResult result = outpost::testing::RunProcess(
        OUTPOST_EXECUTABLE, {"--vsync", "fast", "--seconds", "1", "--data-dir", (dir.path / "save").string()});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_THAT(result.err, HasSubstr("--vsync: expected on or off, not \"fast\""));
    EXPECT_FALSE(fs::exists(dir.path / "save" / "preferences.sqlite3")) << "the game ran";
}

// The choice reaches the window: the engine log names what the window was opened with.
TEST(CommandLineVsync, ReachesTheWindow) {
    for (const char* vsync : {"on", "off"}) {
        SCOPED_TRACE(vsync);
        TempDir dir;
        // A window needs a display, so this runs under Xvfb. --verbose is passed because the
        // expected lines come from the engine's log on standard error.
        const ProcessResult result = outpost::testing::RunUnderXvfb(
            OUTPOST_EXECUTABLE, {"--vsync", vsync, "--seconds", "0.5", "--verbose", "--privacy-popup", "accept", "--data-dir",
                                 (dir.path / "save").string(), "--assets", OUTPOST_SOURCE_DIR "/assets"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The expected text takes in the words before the value, since a bare "on" would match
        // almost any log.
        EXPECT_THAT(result.err, HasSubstr(std::string(", vertical sync ") + vsync));
        EXPECT_THAT(result.err, HasSubstr("frames per second"));
    }
}

}  // namespace
