/*
 * Checks what becomes of design events logged before the player has answered the consent popup.
 * Launch runs the real game on a folder and steps it until the popup asks; WaitingPresenter hands
 * the popup's actions back to the test through a shared pointer. The fixture keeps one folder and
 * one log listener for the whole test, so a later Launch finds what an earlier one stored. A
 * Launch has to be gone before the next one opens the same folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "platform/analytics/DesignEventSdk.h"
#include "platform/plugins/IPrivacyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupActions.h"
#include "sdk/host/DesignEventQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

/// Keeps the popup up until the test answers it, as a player who has not clicked yet.
class WaitingPresenter : public platform::IPrivacyPopupPresenter {
public:
    explicit WaitingPresenter(platform::PrivacyPopupActions** up) : up_(up) {}
    void Present(const platform::PrivacyPopupContent&, platform::PrivacyPopupActions& actions) override {
        *up_ = &actions;
    }
    void Close() override { *up_ = nullptr; }
    void ShowCancelMessage(const std::string&) override {}

private:
    platform::PrivacyPopupActions** up_;
};

/// One launch of the whole game on `dataDir`, with the popup left to the test.
struct Launch {
    // Declared before session, so it is destroyed after it and a late Close from the presenter
    // still has a live pointer to clear.
    platform::PrivacyPopupActions* popup = nullptr;
    std::ostringstream err;
    std::unique_ptr<outpost::GameSession> session;

    explicit Launch(const fs::path& dataDir) {
        engine::Debug::SetConsoleEnabled(false);
        outpost::GameSession::Options options;
        options.dataDir = dataDir;
        options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
        options.batchMode = true;
        options.frameClock = true;
        options.privacyPopup = std::make_unique<WaitingPresenter>(&popup);
        session = std::make_unique<outpost::GameSession>(std::move(options), err);
        // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a constructor. Start
        // gives no value when the game is up.
        EXPECT_FALSE(session->Start().has_value()) << err.str();
        Frames(120);  // the loader, the level and the consent request
    }
    ~Launch() { session->End(0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->engine().Tick(outpost::GameSession::kFrameSeconds);
    }
};

struct DesignEventConsent : ::testing::Test {
    outpost::testing::TempFolder dataDir{"outpost-consent"};
    std::vector<std::string> logged;
    std::mutex mutex;
    // Comes last among the members, so the listener starts once logged and mutex exist and ends
    // before they go.
    engine::Debug::Listening listening = engine::Debug::Listen([this](engine::LogType, std::string_view line, const auto*) {
        std::lock_guard lock(mutex);
        logged.emplace_back(line);
    });
    // Counts lines, not occurrences: a line that holds the part twice adds 1.
    int Count(const std::string& part) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& line : logged) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(DesignEventConsent, WaitInOrderAcrossLaunchesUntilConsentIsGrantedThenGoOut) {
    {
        // The block ends this launch, so the folder is free and the held event is stored before
        // the second launch reads it.
        Launch first(dataDir.path);
        ASSERT_NE(first.popup, nullptr) << "the consent popup did not come up";
        EXPECT_TRUE(platform::DesignEventSdk::EventNames().empty());
        EXPECT_FALSE(platform::DesignEventSdk::IsInitialized());
        EXPECT_EQ(Nym::DesignEventQueue::Held(), Names{"FirstAppLaunch"});
    }
    Launch second(dataDir.path);
    ASSERT_NE(second.popup, nullptr);
    EXPECT_TRUE(platform::DesignEventSdk::EventNames().empty());
    EXPECT_EQ(Nym::DesignEventQueue::Held(), (Names{"FirstAppLaunch", "AppLaunch"}));

    second.popup->Accept();
    second.Frames(10);
    EXPECT_TRUE(platform::DesignEventSdk::IsInitialized());
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), (Names{"FirstAppLaunch", "AppLaunch"}));
    for (const auto& event : platform::DesignEventSdk::Events()) EXPECT_TRUE(event.afterInitialize) << event.name;
    EXPECT_TRUE(Nym::DesignEventQueue::Held().empty());
    // The stored copy has to go as well, or the next launch would find the same events again.
    EXPECT_FALSE(engine::Preferences::HasKey(Nym::DesignEventQueue::kHeldKey));
}

TEST_F(DesignEventConsent, AreDroppedWithOneLineWhenTheAnalyticsConsentIsDenied) {
    {
        Launch first(dataDir.path);
        EXPECT_EQ(Nym::DesignEventQueue::Held(), Names{"FirstAppLaunch"});
    }
    {
        // Decided between the launches, as the consent-management view would.
        outpost::testing::TestWorld store({.dataDir = dataDir.path});
        // The next launch has to read this 2 as denied; the dropped line checked at the end
        // depends on it.
        engine::Preferences::SetInt("consent_status_Analytics", 2);
    }
    Launch second(dataDir.path);
    second.Frames(10);
    EXPECT_TRUE(platform::DesignEventSdk::EventNames().empty());
    EXPECT_FALSE(platform::DesignEventSdk::IsInitialized());
    EXPECT_TRUE(Nym::DesignEventQueue::Held().empty());
    // The listener spans both launches, so this is one line for the two of them together.
    EXPECT_EQ(Count("1 design events dropped: the analytics consent is denied"), 1);
}

}  // namespace
