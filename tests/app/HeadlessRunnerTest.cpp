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

TEST(HeadlessRunner, AFreshInstallAsksForConsentOnceAndNeverAgainAfterAcceptance) {
    TempDir dir;
    engine::Debug::SetConsoleEnabled(false);
    outpost::HeadlessRunner::Options options;
    options.seconds = 3;
    options.dataDir = dir.path;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::AcceptAfter, 1};
    std::ostringstream first;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(first), 0);
    EXPECT_TRUE(Contains(first.str(), "privacy popup: shown 1, accepted 1")) << first.str();
    EXPECT_TRUE(Contains(first.str(), "consent: PrivacyPolicy Granted Analytics Granted")) << first.str();

    std::ostringstream second;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(second), 0);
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
    std::ostringstream first;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(first), 0);
    EXPECT_TRUE(Contains(first.str(), "privacy popup: shown 1, accepted 0")) << first.str();
    EXPECT_TRUE(Contains(first.str(), "consent: PrivacyPolicy Unknown Analytics Unknown")) << first.str();

    options.privacyPopup = {platform::PrivacyPopupPolicy::Kind::AcceptAfter, 0};
    std::ostringstream second;
    ASSERT_EQ(outpost::HeadlessRunner(options).Run(second), 0);
    EXPECT_TRUE(Contains(second.str(), "privacy popup: shown 1, accepted 1")) << second.str();
}

}  // namespace
