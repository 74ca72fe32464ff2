/*
 * Tests the consent popup from configuration to result. A view reads its texts and links from the
 * configured screen, shows them through a simulated platform popup, and completes its request when
 * the popup is accepted. The popup plugin and the device locale stand for the platform, so they
 * have to be in place before a view is shown. Later tests call the link selection directly, with
 * no popup, to cover how the device language picks an entry.
 */
#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/localization/ILocalizationService.h"
#include "platform/plugins/LocalePlugin.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "sdk/privacy/AdvertisingIdentifierConsentView.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/PrivacyPolicyViewConfigNode.h"
#include "sdk/privacy/SystemLocaleProvider.h"
#include "tests/sdk/privacy/ConsentFixture.h"

namespace outpost::testing::privacy {
namespace {

using platform::PrivacyPopupPlugin;
using platform::PrivacyPopupPolicy;
using Talvik::Privacy::PrivacyPolicyView;
using Talvik::Privacy::PrivacyTypes;

// The order of the localised entries matters to the link cases below, which pick the French one by
// index 1. The title is a localisation key, so it appears as written unless a translation service
// is installed.
const nlohmann::json kScreen = {{"termsOfServiceUrl", "https://example.test/terms"},
                                {"privacyPolicyUrl", "https://example.test/privacy"},
                                {"localizedUrls",
                                 {{{"isoLanguageCode", "de"},
                                   {"privacyPolicyUrl", "https://example.test/de/datenschutz"},
                                   {"termsOfServiceUrl", "https://example.test/de/agb"}},
                                  {{"isoLanguageCode", "fr"},
                                   {"privacyPolicyUrl", "https://example.test/fr/confidentialite"},
                                   {"termsOfServiceUrl", "https://example.test/fr/conditions"}}}},
                                {"popupTitle", "notice.title"},
                                {"pauseGameWhenDisplayingPopup", true}};

/// Translates exactly one key.
class OneTranslation : public Talvik::CoreService, public Talvik::Localization::ILocalizationService {
public:
    using ServiceIdentifyingType = Talvik::ServiceIdentifyingTypeAttribute<Talvik::Localization::ILocalizationService>;
    bool Initialize() override { return true; }
    void Deinitialize() override {}
    bool TryGetString(std::string_view key, std::string& text) const override {
        // False tells the caller that there is no translation, and it then keeps the configured
        // text.
        if (key != "notice.title") return false;
        text = "Wichtiger Hinweis";
        return true;
    }
};

// The plugin exists just until this function returns, so the provider has to be initialised while
// it is alive. The provider keeps the culture it read and can be asked later.
void UseDeviceLocale(std::optional<platform::LocalePlugin::DeviceLocale> device) {
    platform::LocalePlugin locale(std::move(device));
    Talvik::Privacy::SystemLocaleProvider::Initialize();
}

class PrivacyPopupTest : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        Talvik::Core::Config().SetRaw("core.default_pp_screen", kScreen);
        // The screen has entries for de and fr, so an English device gets the default links.
        UseDeviceLocale(platform::LocalePlugin::DeviceLocale{"en", "US"});
    }
    // Must be called before a view is shown. Calling it again destroys the current plugin and its
    // presenter before the new one takes over.
    void UsePolicy(PrivacyPopupPolicy policy) {
        popup.emplace(std::make_unique<platform::PolicyPopupPresenter>(policy));
    }
    // While this is empty there is no popup class for a view to find, which one test below relies
    // on.
    std::optional<PrivacyPopupPlugin> popup;
};

TEST_F(PrivacyPopupTest, AcceptingThePopupGrantsEveryAskedTypeAndRemovesTheReceiver) {
    UsePolicy({PrivacyPopupPolicy::Kind::AcceptAfter, 2});
    // 1 | 2 is 3, the mask for PrivacyPolicy and Analytics, so a single popup asks for both. The
    // last value makes the service ask by itself after Start.
    auto& service = Start(ConsentNode({{1 | 2, PrivacyTypes::kPrivacyPolicyView, true}}));
    world.StepFrames(3);
    ASSERT_TRUE(popup->showing().has_value());
    // No localisation service is installed here, so the key itself is shown.
    EXPECT_EQ(popup->showing()->title, "notice.title");
    EXPECT_EQ(popup->showing()->privacyPolicyUrl, "https://example.test/privacy");
    EXPECT_EQ(popup->showing()->acknowledgeButton, "Accept & Continue");
    EXPECT_NE(engine::GameObject::Find(PrivacyPolicyView::ProxyObjectName), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the game waits while the popup is up
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);

    // The time scale is 0 at this point, so the acceptance delay must run out without scaled game
    // time. 2.1 seconds lies just past the policy's 2.
    world.StepSeconds(2.1);
    EXPECT_EQ(popup->timesAccepted(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Granted);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Granted);
    EXPECT_EQ(engine::GameObject::Find(PrivacyPolicyView::ProxyObjectName), nullptr);
    EXPECT_EQ(popup->timesShown(), 1);
}

TEST_F(PrivacyPopupTest, WithoutAcceptanceThePopupNeverCompletes) {
    // This policy does not accept by itself, which leaves the popup's fate to the calls on
    // `actions()`.
    UsePolicy({PrivacyPopupPolicy::Kind::Never, 0});
    PrivacyPolicyView view;
    auto shown = view.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});
    // Trying to leave brings up a message but closes nothing, so the request stays open even after
    // 30 seconds.
    popup->actions().TryToLeave();
    world.StepSeconds(30);
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_TRUE(world.Logged("Privacy popup: You need to accept the privacy policy first."));

    popup->actions().Accept();
    // The acceptance gets one frame to reach the view before the result is read.
    world.StepFrame();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result().ConsentsStates->front().consentStatus, ConsentStatus::Granted);
}

TEST_F(PrivacyPopupTest, ASecondConcurrentShowOfTheSameViewFailsWithoutASecondPopup) {
    UsePolicy({PrivacyPopupPolicy::Kind::Never, 0});
    PrivacyPolicyView view;
    auto first = view.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});
    auto second = view.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});
    // The second request is refused at once instead of being queued, and the first one goes on
    // undisturbed.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result().Error, "Can't show multiple consent screens at once");
    EXPECT_EQ(popup->timesShown(), 1);

    popup->actions().Accept();
    world.StepFrame();
    EXPECT_TRUE(first.Result().Succeeded());
    // Completing the first request frees the view, so this call opens a new popup and the count
    // goes from 1 to 2.
    auto third = view.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});  // idle again
    EXPECT_FALSE(third.IsCompleted());
    EXPECT_EQ(popup->timesShown(), 2);
}

TEST_F(PrivacyPopupTest, AConfiguredTextThatIsALocalisationKeyShowsItsTranslation) {
    UsePolicy({PrivacyPopupPolicy::Kind::Never, 0});
    Talvik::Core::Install<OneTranslation>();
    // The service has to be installed and initialised before Show, because the texts are already
    // translated when the popup appears.
    Talvik::Core::Initialize();
    PrivacyPolicyView view;
    // An empty list of states still opens the popup.
    auto shown = view.Show({});
    ASSERT_TRUE(popup->showing().has_value());
    EXPECT_EQ(popup->showing()->title, "Wichtiger Hinweis");
    EXPECT_EQ(popup->showing()->privacyPolicyButton, "Privacy Policy");  // no translation: as configured
}

TEST_F(PrivacyPopupTest, WithoutThePopupClassTheRequestEndsWithAnError) {
    // UsePolicy was not called, so the view finds no popup class. It must complete with an error
    // at once, or whoever awaits it would wait forever.
    PrivacyPolicyView view;
    auto shown = view.Show({{ConsentType::PrivacyPolicy, ConsentStatus::Unknown}});
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(shown.Result().Succeeded());
    // A frame passes before the lookup, so the receiver is not required to vanish within Show
    // itself.
    world.StepFrame();
    EXPECT_EQ(engine::GameObject::Find(PrivacyPolicyView::ProxyObjectName), nullptr);
}

TEST_F(PrivacyPopupTest, TheAdvertisingIdentifierViewAnswersItsInputUnchanged) {
    Talvik::Privacy::AdvertisingIdentifierConsentView view;
    EXPECT_EQ(view.SupportedConsentTypes(), ConsentType::AdvertisingIdentifier);
    const std::vector<ConsentState> given{{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}};
    // No popup and no frame are involved: the Denied that goes in comes straight back out, not
    // turned into Granted as the policy view would do.
    auto shown = view.Show(given);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(*shown.Result().ConsentsStates, given);
}

struct LinkCase {
    const char* name;
    std::string language;
    nlohmann::json localizedUrls;
    std::string expectedPolicy;
    std::string expectedTerms;
};

class LocalisedLinks : public ConsentTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LocalisedLinks, ThePopupUsesTheLinksOfTheDeviceLanguage) {
    // The region is DE in each case. FrenchDevice thus pairs fr with DE and still expects the
    // French links, which shows that the language decides.
    UseDeviceLocale(platform::LocalePlugin::DeviceLocale{GetParam().language, "DE"});
    nlohmann::json screen = kScreen;
    screen["localizedUrls"] = GetParam().localizedUrls;
    Talvik::Privacy::PrivacyPolicyViewConfigNode node;
    // The node is filled straight from JSON, so neither the core configuration nor a running
    // service is needed.
    node.Read(screen);
    const auto links = PrivacyPolicyView::LinksFor(node);
    EXPECT_EQ(links.privacyPolicy, GetParam().expectedPolicy);
    EXPECT_EQ(links.termsOfService, GetParam().expectedTerms);
}

// The second case keeps just the French entry, so a German device falls back to the default links
// rather than to whichever entry exists. FrenchDevice matches the second of two entries, so the
// search must not stop at the first.
INSTANTIATE_TEST_SUITE_P(
    Privacy, LocalisedLinks,
    ::testing::Values(LinkCase{"GermanDeviceGermanEntry", "de", kScreen["localizedUrls"],
                               "https://example.test/de/datenschutz", "https://example.test/de/agb"},
                      LinkCase{"GermanDeviceNoGermanEntry", "de", nlohmann::json::array({kScreen["localizedUrls"][1]}),
                               "https://example.test/privacy", "https://example.test/terms"},
                      LinkCase{"FrenchDevice", "fr", kScreen["localizedUrls"],
                               "https://example.test/fr/confidentialite", "https://example.test/fr/conditions"},
                      LinkCase{"NoEntries", "de", nlohmann::json::array(), "https://example.test/privacy",
                               "https://example.test/terms"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace outpost::testing::privacy
