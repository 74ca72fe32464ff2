/*
 * Tests the privacy popup plug-in, the check for web addresses, and the parsers for popup policies
 * and POSIX locale names. The popup is opened by static calls on its Java class name. Its effects
 * are then read from the plug-in's showing() state, the engine's time scale and the closed
 * messages that reach a receiver object. The other tests are tables that feed one text at a time
 * to a parser or check.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/android/AndroidJavaClass.h"
#include "platform/plugins/LocalePlugin.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "platform/plugins/SystemBrowser.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::PrivacyPopupPlugin;
using platform::PrivacyPopupPolicy;

// Counts how often the plug-in reports that the popup has closed.
class ClosedReceiver : public engine::Component {
public:
    int closes = 0;
    void Awake() override {
        RegisterMessageHandler(PrivacyPopupPlugin::kClosedMessage, [this](const std::string&) { ++closes; });
    }
};

// Configures the pause first, then shows the popup. All eight arguments of the second call are
// strings, so two swapped by mistake would still have the right types; their order must be kept.
void ShowPopup(bool pause, const std::string& termsUrl = "https://example.test/terms",
               const std::string& policyUrl = "https://example.test/privacy") {
    platform::AndroidJavaClass popup(PrivacyPopupPlugin::kClassName);
    popup.CallStatic("ConfigureTosAndPrivacyPolicyPopup", pause);
    popup.CallStatic("ShowTosAndPrivacyPolicyPopup", "Title", "Text", "Terms", "Policy", "Accept", termsUrl, policyUrl,
                     "Please accept");
}

class PrivacyPopupPluginTest : public ::testing::Test {
protected:
    // The launcher is shared by the whole process, and one test installs a lambda that refers to
    // its local vector. Clearing it keeps later tests from calling into that dead vector.
    void TearDown() override { platform::SystemBrowser::SetLauncher({}); }
    // Call this before ShowPopup: it creates the plug-in that serves the popup class. The receiver
    // needs exactly this object name, because the closed message is addressed by name.
    PrivacyPopupPlugin& Use(PrivacyPopupPolicy policy) {
        plugin.emplace(std::make_unique<platform::PolicyPopupPresenter>(policy));
        receiver = &engine::GameObject::Create(PrivacyPopupPlugin::kReceiverObject).AddComponent<ClosedReceiver>();
        return *plugin;
    }
    // Declared before the plug-in, so the world is destroyed after it.
    outpost::testing::TestWorld world;
    std::optional<PrivacyPopupPlugin> plugin;
    ClosedReceiver* receiver = nullptr;
};

TEST_F(PrivacyPopupPluginTest, AcceptAfterNSecondsOfRealTimeEvenWhileTheGameIsPaused) {
    auto& popup = Use({PrivacyPopupPolicy::Kind::AcceptAfter, 3});
    ShowPopup(true);
    ASSERT_TRUE(popup.showing().has_value());
    EXPECT_EQ(popup.showing()->termsOfServiceUrl, "https://example.test/terms");
    EXPECT_EQ(popup.showing()->cancelMessage, "Please accept");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // 2.9 seconds fall short of the 3 in the policy, and 0.2 more make 3.1. The time scale is 0
    // throughout, so the countdown cannot run on scaled game time.
    world.StepSeconds(2.9);
    EXPECT_TRUE(popup.showing().has_value());
    world.StepSeconds(0.2);
    EXPECT_FALSE(popup.showing().has_value());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The popup is already gone, but its closed message needs one more frame to arrive.
    world.StepFrame();
    EXPECT_EQ(receiver->closes, 1);
}

TEST_F(PrivacyPopupPluginTest, WithoutPauseTheGameKeepsRunningAndNeverLeavesThePopupUp) {
    auto& popup = Use({PrivacyPopupPolicy::Kind::Never, 0});
    ShowPopup(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Trying to leave logs the cancel message and keeps the popup up.
    popup.actions().TryToLeave();
    world.StepSeconds(60);
    EXPECT_TRUE(popup.showing().has_value());
    EXPECT_TRUE(world.Logged("Privacy popup: Please accept"));
    EXPECT_EQ(receiver->closes, 0);
    popup.actions().Accept();
    popup.actions().Accept();  // one popup, one close
    // Two frames, so that a second closed message would have time to show up.
    world.StepFrames(2);
    EXPECT_EQ(receiver->closes, 1);
}

TEST_F(PrivacyPopupPluginTest, LinksOpenInTheBrowserOnlyWhenTheyAreWebAddresses) {
    std::vector<std::string> opened;
    platform::SystemBrowser::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto& popup = Use({PrivacyPopupPolicy::Kind::Never, 0});
    ShowPopup(false, "https://example.test/terms", "file:///etc/passwd");
    EXPECT_TRUE(popup.actions().OpenTermsOfService());
    EXPECT_FALSE(popup.actions().OpenPrivacyPolicy());
    // The file address is refused before the launcher is called, so only the terms link is
    // recorded.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/terms"});
}

struct AddressCase {
    const char* url;
    bool web;
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsWithAHostPass) {
    EXPECT_EQ(platform::SystemBrowser::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

// The scheme may be in capitals, and user, port, query and fragment are accepted. An empty host, a
// space, a line break or another scheme is refused.
INSTANTIATE_TEST_SUITE_P(
    SystemBrowser, WebAddress,
    ::testing::Values(AddressCase{"https://example.test/privacy", true}, AddressCase{"HTTP://example.test", true},
                      AddressCase{"https://user@example.test:8443/a?b#c", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"--help", false}, AddressCase{"https://", false}, AddressCase{"https:///path", false},
                      AddressCase{"https://example.test/a b", false}, AddressCase{"https://example.test/\nx", false},
                      AddressCase{"ftp://example.test", false}, AddressCase{"", false}));

// An empty kind means the text must be refused; seconds is then not compared.
struct PolicyCase {
    const char* text;
    std::optional<PrivacyPopupPolicy::Kind> kind;
    double seconds;
};

class PopupPolicyText : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PopupPolicyText, ParsesTheCommandLineForms) {
    auto policy = PrivacyPopupPolicy::Parse(GetParam().text);
    // Once this holds, policy and expected kind are both present or both empty, so the kind can be
    // dereferenced below.
    ASSERT_EQ(policy.has_value(), GetParam().kind.has_value()) << GetParam().text;
    if (!policy) return;
    EXPECT_EQ(policy->kind, *GetParam().kind);
    // Exact comparison works because 0 and 2.5 have exact binary forms.
    EXPECT_EQ(policy->seconds, GetParam().seconds);
    EXPECT_EQ(PrivacyPopupPolicy::Parse(policy->ToString())->seconds, policy->seconds);  // round trip
}

// Plain accept is the same as waiting 0 seconds. A missing, negative or infinite number is
// refused, and so is one with trailing text.
INSTANTIATE_TEST_SUITE_P(
    PrivacyPopup, PopupPolicyText,
    ::testing::Values(PolicyCase{"accept", PrivacyPopupPolicy::Kind::AcceptAfter, 0},
                      PolicyCase{"accept-after:2.5", PrivacyPopupPolicy::Kind::AcceptAfter, 2.5},
                      PolicyCase{"never", PrivacyPopupPolicy::Kind::Never, 0},
                      PolicyCase{"accept-after:", std::nullopt, 0}, PolicyCase{"accept-after:-1", std::nullopt, 0},
                      PolicyCase{"accept-after:3s", std::nullopt, 0}, PolicyCase{"accept-after:inf", std::nullopt, 0},
                      PolicyCase{"sometimes", std::nullopt, 0}));

struct PosixLocaleCase {
    const char* text;
    std::optional<std::pair<std::string, std::string>> expected;
};

class PosixLocale : public ::testing::TestWithParam<PosixLocaleCase> {};

TEST_P(PosixLocale, GivesTheAndroidCasingOfLanguageAndCountry) {
    auto locale = platform::LocalePlugin::Parse(GetParam().text);
    ASSERT_EQ(locale.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (!locale) return;
    EXPECT_EQ(locale->language, GetParam().expected->first);
    EXPECT_EQ(locale->country, GetParam().expected->second);
}

// PT_br becomes pt and BR: the language in lower case, the country in upper case. An encoding
// after the dot or a modifier after @ is dropped, and the country may be empty. C and POSIX name
// no language, so they give no locale.
INSTANTIATE_TEST_SUITE_P(
    LocalePlugin, PosixLocale,
    ::testing::Values(PosixLocaleCase{"de_DE.UTF-8", std::pair<std::string, std::string>{"de", "DE"}},
                      PosixLocaleCase{"PT_br", std::pair<std::string, std::string>{"pt", "BR"}},
                      PosixLocaleCase{"fr", std::pair<std::string, std::string>{"fr", ""}},
                      PosixLocaleCase{"ca_ES@valencia", std::pair<std::string, std::string>{"ca", "ES"}},
                      PosixLocaleCase{"C.UTF-8", std::nullopt}, PosixLocaleCase{"POSIX", std::nullopt},
                      PosixLocaleCase{"", std::nullopt}, PosixLocaleCase{"1_2", std::nullopt}));

}  // namespace
