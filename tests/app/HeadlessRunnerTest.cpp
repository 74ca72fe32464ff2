/*
 * Runs the whole game headless on temporary folders and judges it by its exit code, its printed
 * summary and the saved store. RunOnce and RunWith fill the options and capture the text; a later
 * run on the same folder shows what was kept. SpoiledAssets makes a damaged copy of the assets for
 * runs that cannot load a level. Where a store has to refuse writes, a first run creates it, its
 * permissions are cut, and the next run happens inside RunUnprivileged, which returns exit code,
 * summary and errors as one string. The checks match the printed words exactly, so rewording the
 * output breaks them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/AdvertisingIdentifier.h"
#include "engine/Debug.h"
#include "game/state/Epoch.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"

namespace {

struct TempDir : outpost::testing::TempFolder {
    TempDir() : TempFolder("outpost-run") {}
};

std::string RunOnce(const std::filesystem::path& dataDir, double seconds) {
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = seconds;
    options.dataDir = dataDir;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.autowork = true;
    std::ostringstream out;
    EXPECT_EQ(outpost::HeadlessRunner(options).Run(out), 0);
    return out.str();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// The balances the game held at the end of a run, as its summary gives them.
std::string HeldBalances(const std::string& out) {
    std::smatch match;
    // The newline in front keeps the pattern off the line "saved balances: ...", where a space
    // comes before the word. Group 1 is the rest of the line, such as MONEY 0, WORKER_UNITS 0,
    // Total_WORKER_UNITS 0.
    static const std::regex held("\nbalances: ([^\n]*)\n");
    return std::regex_search(out, match, held) ? match[1].str() : "none";
}

TEST(HeadlessRunner, RunsRoundedSecondsTimesSixtyFramesAndSaysSo) {
    struct Case {
        double seconds;
        const char* summary;
    };
    // The frame count is seconds times 60, rounded to the nearest whole: 1.0 gives 60, and 0.01
    // still gives one frame where cutting off would give none. The seconds are printed with one
    // decimal, so 0.01 shows as 0.0.
    const Case cases[] = {
        {0.31, "0.3 s of game time (19 frames)"},  // 18.6 frames
        {0.01, "0.0 s of game time (1 frames)"},   // 0.6
        {0.008, "0.0 s of game time (0 frames)"},  // 0.48
        {0.0, "0.0 s of game time (0 frames)"},
        {1.0, "1.0 s of game time (60 frames)"},
    };
    engine::Debug::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TempDir dir;
        outpost::HeadlessRunner::Options options;
        options.seconds = c.seconds;
        options.dataDir = dir.path;
        options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
        std::ostringstream out;
        ASSERT_EQ(outpost::HeadlessRunner(options).Run(out), 0);
        EXPECT_TRUE(Contains(out.str(), std::string("Outpost: ") + c.summary)) << out.str();
    }
}

TEST(HeadlessRunner, SecondRunCarriesTheSavedStateOver) {
    TempDir dir;
    const std::string first = RunOnce(dir.path, 30);
    EXPECT_TRUE(Contains(first, "design events: FirstAppLaunch")) << first;
    EXPECT_TRUE(Contains(first, "MissionCompleted:1")) << first;
    EXPECT_TRUE(Contains(first, "#1 Target range: closed, saved completed")) << first;
    EXPECT_TRUE(Contains(first, "rank: 2 Sergeant")) << first;
    // The target range's troops joined when it was done, and won the fight beside the hero.
    EXPECT_TRUE(Contains(first, "squad: Hero Rifleman Autorifleman Marksman\n")) << first;
    EXPECT_TRUE(Contains(first, "#61 Enemy outpost: closed, saved completed")) << first;

    const std::string second = RunOnce(dir.path, 10);
    // The name has to follow the colon directly, so a summary that lists FirstAppLaunch first
    // would fail: the saved store marks this as a later launch.
    EXPECT_TRUE(Contains(second, "design events: AppLaunch")) << second;
    // Completed missions stay completed; no work is paid twice for them.
    EXPECT_FALSE(Contains(second, "MissionCompleted:1 ")) << second;
    // 48 is also the total after 30 seconds of autowork on a fresh save, so the second run added
    // nothing to it.
    EXPECT_TRUE(Contains(second, "Total_WORKER_UNITS 48")) << second;
    // The replayable missions come back with their timers, not at once.
    EXPECT_TRUE(Contains(second, "#22 Trench: closed, saved completed")) << second;
    EXPECT_TRUE(Contains(second, "#61 Enemy outpost: closed, saved completed")) << second;
    EXPECT_TRUE(Contains(second, "waiting for its replay")) << second;
    // The saved squad comes back; the range's own troops do not join it a second time.
    EXPECT_TRUE(Contains(second, "squad: Hero Rifleman Autorifleman Marksman\n")) << second;
}

TEST(HeadlessRunner, WithoutWorkNothingIsPaid) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    // autowork keeps its default here, so the zero balances also show that the default does no
    // work.
    outpost::HeadlessRunner::Options options;
    options.seconds = 5;
    options.dataDir = dir.path;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    std::ostringstream out;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(out), 0);
    EXPECT_TRUE(Contains(out.str(), "balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0")) << out.str();
    EXPECT_TRUE(Contains(out.str(), "#1 Target range: open")) << out.str();
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Keeps the summary and the errors apart and leaves the exit code to the caller, so runs that are
// meant to fail can use it too.
RunResult RunWith(const std::filesystem::path& dataDir, double seconds, bool autowork,
            const std::filesystem::path& assets = OUTPOST_SOURCE_DIR "/assets") {
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = seconds;
    options.dataDir = dataDir;
    options.assetsDir = assets;
    options.autowork = autowork;
    std::ostringstream out;
    std::ostringstream err;
    RunResult run;
    run.exitCode = outpost::HeadlessRunner(options).Run(out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A copy of the shipped assets whose scene folder `spoil` changes.
std::filesystem::path SpoiledAssets(const std::filesystem::path& under, void (*spoil)(const std::filesystem::path&)) {
    const std::filesystem::path assets = under / "assets";
    // Works on a copy below the test's own folder, so the shipped assets stay whole for the other
    // tests.
    std::filesystem::copy(OUTPOST_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    spoil(assets / "scenes");
    return assets;
}

TEST(HeadlessRunner, ALevelThatCannotLoadFailsWithTheReason) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& scenes);
        const char* reason;
    };
    const Case cases[] = {
        {"level document cut short", [](const std::filesystem::path& s) { std::ofstream(s / "Level 1.json") << "{\"objects\":"; },
         "Level 1.json"},
        {"no level document", [](const std::filesystem::path& s) { std::filesystem::remove(s / "Level 1.json"); },
         "Scene 'Level 1' couldn't be loaded"},
        {"level with a value of the wrong kind",
         [](const std::filesystem::path& s) {
             std::ifstream in(s / "Level 1.json");
             // The whole document has to be in memory before the ofstream below opens the same
             // file, because opening it empties it.
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // The 12 characters are exactly "chunkID": 0, counting quotes, colon, space and
             // digit. The result is still well-formed JSON, so the load fails on the kind of the
             // value and not on parsing. The text has to be present in the level: with npos as the
             // position, replace throws std::out_of_range.
             text.replace(text.find("\"chunkID\": 0"), 12, "\"chunkID\": \"abc\"");
             std::ofstream(s / "Level 1.json") << text;
         },
         "chunkID: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Asks for 60 seconds, which would be 3600 frames, so the 2 frames checked below show an
        // early stop. The save folder lies beside the assets in the same temporary folder.
        const RunResult run = RunWith(dir.path / "save", 60, false, SpoiledAssets(dir.path, c.spoil));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.reason));
        EXPECT_THAT(run.err, ::testing::HasSubstr("outpost: error: no level could be loaded, the game is still in \"Loader\""));
        // It stops as soon as it is clear, rather than idling in the loader for the whole run.
        EXPECT_THAT(run.out, ::testing::HasSubstr("(2 frames) in \"Loader\"")) << run.out;
    }
}

TEST(HeadlessRunner, ABadStoreIsKeptAsideAndTheGameStartsOnANewOne) {
    TempDir dir;
    // 8192 bytes of one letter lack the header that SQLite databases begin with, so the file
    // cannot be used as a store.
    const std::string garbage(8192, 'g');
    std::ofstream(dir.path / "preferences.sqlite3") << garbage;
    const RunResult first = RunWith(dir.path, 30, true);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const std::regex kept("kept as '([^']*)' and a new, empty save was started");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(first.err, match, kept)) << first.err;
    std::ifstream keptFile(match[1].str());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(keptFile)), std::istreambuf_iterator<char>()), garbage);
    EXPECT_TRUE(Contains(first.out, "Total_WORKER_UNITS 48")) << first.out;

    const RunResult second = RunWith(dir.path, 1, false);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Contains(second.out, "design events: AppLaunch")) << second.out;
    // The second run does no work, so the balances it finds saved have to be those the first run
    // held at its end.
    EXPECT_TRUE(Contains(second.out, "saved balances: " + HeldBalances(first.out) + "\n")) << second.out;
    EXPECT_EQ(second.err, "");
}

// Root may write any file, so the game runs as a user the read-only store keeps out.
TEST(HeadlessRunner, AStoreThatCannotBeWrittenRunsAndSaysWhatWasNotSaved) {
    TempDir dir;
    // Six frames without work create the store while writing is still possible, and leave zero
    // balances in it.
    ASSERT_EQ(RunWith(dir.path, 0.1, false).exitCode, 0);
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);
    std::filesystem::permissions(dir.path / "preferences.sqlite3", std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::others_read);
    const std::string report = outpost::testing::RunUnprivileged([&] {
        const RunResult run = RunWith(dir.path, 30, true);
        return std::to_string(run.exitCode) + "\n" + run.out + "---\n" + run.err;
    });
    EXPECT_THAT(report, ::testing::StartsWith("1\n"));
    // The two lines differ on purpose: the first is what the running game holds, 48 units in
    // total, the second what the store kept from the short first run.
    EXPECT_THAT(report, ::testing::ContainsRegex("balances: MONEY [1-9][0-9]*, WORKER_UNITS [0-9]+, Total_WORKER_UNITS 48\n"
                                                 "saved balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0\n"));
    EXPECT_THAT(report, ::testing::ContainsRegex("not saved: [0-9]+ changes could not be written to '"));
    // Each refused event is named with its keys: the range's completion holds the troops it freed.
    EXPECT_THAT(report, ::testing::HasSubstr("; mission 1 completed (MissionsData, PlayerUnits, WORKER_UNITS, "
                                             "Total_WORKER_UNITS);"));
    // Cuts off the exit code and the summary at the marker, so the count of failures below looks
    // at the error text only.
    const std::string err = report.substr(report.find("---\n"));
    // The first write of a launch keeps its launch event until the consent is decided.
    EXPECT_THAT(err, ::testing::HasSubstr("Preferences: could not save 'NymSDK_held_design_events' in '" +
                                          (dir.path / "preferences.sqlite3").string() +
                                          "': attempt to write a readonly database"));
    // The first and the last place are the same only if the words occur once; that they occur at
    // all is shown by the check above.
    EXPECT_EQ(err.find("could not save"), err.rfind("could not save")) << "only the first failure is printed";
    EXPECT_THAT(err, ::testing::ContainsRegex("changes were not saved to '.*'; this session's progress is not kept"));
}

// A run that fails for want of a level still says when what it changed was not kept: here the
// consent given in the loader.
TEST(HeadlessRunner, ALevelThatCannotLoadStillSaysWhatWasNotSaved) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = 60;
    options.dataDir = dir.path / "save";
    options.assetsDir = SpoiledAssets(dir.path, [](const std::filesystem::path& s) {
        std::filesystem::remove(s / "Level 1.json");
    });
    // Never leaves the popup unanswered, so the store is created without a consent and the next
    // run has to ask again.
    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::Never, 0};
    std::ostringstream ignored;
    // The outcome is not checked, since this run also fails for want of a level; it only has to
    // leave a store behind.
    outpost::HeadlessRunner(options).Run(ignored, ignored);
    const auto store = options.dataDir / "preferences.sqlite3";
    ASSERT_TRUE(std::filesystem::exists(store));
    // Both folders have to be opened, as the other user must pass through the outer one to reach
    // the save and the spoiled assets.
    std::filesystem::permissions(dir.path, std::filesystem::perms::all);
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::all);
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    // Accepting the popup changes the saved consent, which gives the locked run something it
    // cannot write before the level fails.
    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::AcceptAfter, 0};
    const std::string report = outpost::testing::RunUnprivileged([&] {
        std::ostringstream out, err;
        const int code = outpost::HeadlessRunner(options).Run(out, err);
        return std::to_string(code) + "\n" + out.str() + "---\n" + err.str();
    });
    EXPECT_THAT(report, ::testing::StartsWith("1\n"));
    EXPECT_THAT(report, ::testing::HasSubstr("privacy popup: shown 1, accepted 1"));
    EXPECT_THAT(report, ::testing::HasSubstr("outpost: error: no level could be loaded"));
    EXPECT_THAT(report, ::testing::ContainsRegex("changes were not saved to '.*'; this session's progress is not kept"));
}

std::string UtcText(long long stamp) {
    // Stamps count from the game's own origin, so that is added to get Unix time. With the origin
    // at 2021-01-01 00:00:00 UTC, as the summary states, a stamp of 90 becomes 2021-01-01
    // 00:01:30.
    const auto seconds = static_cast<std::time_t>(outpost::Epoch::kOriginUnixSeconds) + static_cast<std::time_t>(stamp);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

TEST(HeadlessRunner, TheSummaryGivesStampsAsUtcTimesAndTheSavedBalances) {
    TempDir dir;
    const RunResult run = RunWith(dir.path, 30, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "missions (stamps count seconds from 2021-01-01 00:00:00 UTC):")) << run.out;
    // Joins the end of one line to the next, so the saved balances have to follow the held ones
    // directly and equal them.
    EXPECT_TRUE(Contains(run.out, "Total_WORKER_UNITS 48\nsaved balances: " + HeldBalances(run.out) + "\n")) << run.out;
    const std::regex stamp(R"(#1 Target range: closed, saved completed \(stamp (\d+) = ([0-9-]+ [0-9:]+) UTC\))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, stamp)) << run.out;
    EXPECT_EQ(match[2].str(), UtcText(std::stoll(match[1].str())));
}

TEST(HeadlessRunner, AtQuitEverythingIsInTheMainFile) {
    TempDir dir;
    ASSERT_EQ(RunWith(dir.path, 30, true).exitCode, 0);
    const auto wal = dir.path / "preferences.sqlite3-wal";
    EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
    sqlite3* db = nullptr;
    // Opened as immutable, so SQLite reads the main file without its WAL, and a value still
    // waiting there would be missed.
    ASSERT_EQ(sqlite3_open_v2(("file:" + (dir.path / "preferences.sqlite3").string() + "?immutable=1").c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
              SQLITE_OK);
    // Stays at -1 if the query gives no row, since the callback then does not run; a stored 0
    // would look different.
    int units = -1;
    sqlite3_exec(
        db, "SELECT value FROM preferences WHERE key = 'Total_WORKER_UNITS'",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &units, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(units, 48);
}

TEST(HeadlessRunner, AFreshInstallAsksForConsentOnceAndNeverAgainAfterAcceptance) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = 3;
    options.dataDir = dir.path;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::AcceptAfter, 1};
    std::ostringstream first, err;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(first, err), 0) << err.str();
    EXPECT_TRUE(Contains(first.str(), "privacy popup: shown 1, accepted 1")) << first.str();
    EXPECT_TRUE(Contains(first.str(), "consent: PrivacyPolicy Granted Analytics Granted")) << first.str();

    std::ostringstream second;
    // The same options would accept a popup again, so shown 0 means that the game did not ask, not
    // that nobody answered.
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(second, err), 0) << err.str();
    EXPECT_TRUE(Contains(second.str(), "privacy popup: shown 0, accepted 0")) << second.str();
    EXPECT_TRUE(Contains(second.str(), "consent: PrivacyPolicy Granted Analytics Granted")) << second.str();
}

TEST(HeadlessRunner, AnUnansweredPopupAsksAgainAtTheNextLaunch) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = 2;
    options.dataDir = dir.path;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::Never, 0};
    std::ostringstream first, err;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(first, err), 0) << err.str();
    EXPECT_TRUE(Contains(first.str(), "privacy popup: shown 1, accepted 0")) << first.str();
    // Unknown is what lets the next launch ask again: a popup left open counts neither as granted
    // nor as denied.
    EXPECT_TRUE(Contains(first.str(), "consent: PrivacyPolicy Unknown Analytics Unknown")) << first.str();
    EXPECT_FALSE(Contains(first.str(), "AdvertisingIdentifier Granted")) << "nobody granted anything yet: " << first.str();

    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::AcceptAfter, 0};
    std::ostringstream second;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(second, err), 0) << err.str();
    EXPECT_TRUE(Contains(second.str(), "privacy popup: shown 1, accepted 1")) << second.str();
}

// The identifier's status follows the device, not the popup: the summary says which was asked and
// what it answered, so a fresh save does not read as if the player had granted it.
TEST(HeadlessRunner, TheSummarySaysTheDeviceAnsweredForTheAdvertisingIdentifier) {
    engine::Debug::SetConsoleEnabled(false);
    // The settings are shared by the whole process, so they are kept here and put back after the
    // loop.
    const engine::AdvertisingIdentifier::Settings before = engine::AdvertisingIdentifier::Current();
    struct Case {
        bool supported, limited;
        const char* line;
    };
    // The limit only matters where the request is supported: supported without a limit gives
    // Granted, supported with one gives Denied, and without support the answer is Denied although
    // no limit is set.
    for (const Case& c : {Case{true, false, "it answered tracking allowed (Granted)"},
                          Case{true, true, "it answered tracking limited (Denied)"},
                          Case{false, false, "the device has no such request (Denied)"}}) {
        SCOPED_TRACE(c.line);
        auto device = before;
        device.supported = c.supported;
        device.limitAdTracking = c.limited;
        engine::AdvertisingIdentifier::Configure(device);
        TempDir dir;
        outpost::HeadlessRunner::Options options;
        options.seconds = 1;
        options.dataDir = dir.path;
        options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
        options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::Never, 0};
        std::ostringstream out, err;
        ASSERT_EQ(outpost::HeadlessRunner(options).Run(out, err), 0) << err.str();
        // Newlines on both sides make this match the whole line, not just a part of it.
        EXPECT_TRUE(Contains(out.str(), std::string("\nadvertising identifier: asked of the device, not the player; ") + c.line +
                                            "\n"))
            << out.str();
    }
    engine::AdvertisingIdentifier::Configure(before);
}

}  // namespace
