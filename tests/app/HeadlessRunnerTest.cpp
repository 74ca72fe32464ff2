#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/Debug.h"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-run-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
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

TEST(HeadlessRunner, RunsRoundedSecondsTimesSixtyFramesAndSaysSo) {
    struct Case {
        double seconds;
        const char* summary;
    };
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

    const std::string second = RunOnce(dir.path, 10);
    EXPECT_TRUE(Contains(second, "design events: AppLaunch")) << second;
    // Completed missions stay completed; no work is paid twice for them.
    EXPECT_FALSE(Contains(second, "MissionCompleted:1 ")) << second;
    EXPECT_TRUE(Contains(second, "Total_WORKER_UNITS 34")) << second;
    // The replayable missions come back with their timers, not at once.
    EXPECT_TRUE(Contains(second, "#22 Trench: closed, saved completed")) << second;
    EXPECT_TRUE(Contains(second, "waiting for its replay")) << second;
}

TEST(HeadlessRunner, WithoutWorkNothingIsPaid) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = 5;
    options.dataDir = dir.path;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    std::ostringstream out;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(out), 0);
    EXPECT_TRUE(Contains(out.str(), "balances: MONEY 0, WORKER_UNITS 0, Total_WORKER_UNITS 0")) << out.str();
    EXPECT_TRUE(Contains(out.str(), "#1 Target range: open")) << out.str();
}

}  // namespace
