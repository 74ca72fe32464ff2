/*
 * Loads the configuration from the source tree's assets and checks that the privacy part can work:
 * the view and store names it gives must be registered in the factories, and its texts and
 * addresses must have the expected form. The other tests need no files; they read
 * ConsentConfigNode from inline JSON and check how consent types and statuses are turned into
 * text.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/core/Configuration.h"
#include "framework/core/NamedFactories.h"
#include "sdk/privacy/IConsentView.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/privacy/PrivacyPolicyViewConfigNode.h"
#include "sdk/privacy/PrivacyTypes.h"
#include "sdk/privacy/configuration/ConsentConfigNode.h"
#include "sdk/privacy/data/IConsentStatusData.h"

namespace {

using namespace Talvik::Privacy;

TEST(ShippedConsentConfiguration, AsksForPolicyAndAnalyticsThroughThePopupWithNamesThatResolve) {
    Talvik::Configuration config;
    config.LoadFrom(std::filesystem::path(OUTPOST_SOURCE_DIR) / "assets" / "config");

    auto* consent = config.Get<Configuration::ConsentConfigNode>();
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(consent->consentTypeViewConfigurations.has_value());
    ConsentType automatic = ConsentType::None;
    for (const auto& view : *consent->consentTypeViewConfigurations) {
        EXPECT_TRUE(Talvik::NamedFactories<IConsentView>::Contains(view.consentViewTypeName))
            << view.consentViewTypeName;
        // The types are flags, so they are gathered over all views; policy and analytics may share
        // one view or have one each.
        if (view.askForConsentAutomatically) automatic |= view.consentType;
    }
    // The mask lets further types be automatic too. Policy alone would leave one of the two bits
    // missing and fail.
    EXPECT_EQ(automatic & (ConsentType::PrivacyPolicy | ConsentType::Analytics),
              ConsentType::PrivacyPolicy | ConsentType::Analytics);
    EXPECT_TRUE(Talvik::NamedFactories<Data::IConsentStatusData>::Contains(consent->consentStatusDataTypeName));

    auto* screen = config.Get<PrivacyPolicyViewConfigNode>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->popupTitle, "Important Notice");
    EXPECT_EQ(screen->acknowledgeButtonLabel, "Accept & Continue");
    EXPECT_TRUE(screen->pauseGameWhenDisplayingPopup);
    EXPECT_TRUE(screen->privacyPolicyUrl.starts_with("https://"));
    for (const auto& localized : screen->localizedUrls) {
        EXPECT_EQ(localized.isoLanguageCode.size(), 2u);
        EXPECT_TRUE(localized.privacyPolicyUrl.starts_with("https://")) << localized.isoLanguageCode;
        EXPECT_TRUE(localized.termsOfServiceUrl.starts_with("https://")) << localized.isoLanguageCode;
    }
}

TEST(ConsentConfigNode, WithoutAViewListEveryTypeIsEligibleAndDefaultsHold) {
    Configuration::ConsentConfigNode node;
    node.Read(nlohmann::json::object());
    // A missing list stays without a value, which is different from a list that is present but
    // empty.
    EXPECT_FALSE(node.consentTypeViewConfigurations.has_value());
    EXPECT_TRUE(node.maskAdvertisingIdentifierValueWhenNotRequired);

    // 3 is the policy and analytics flags combined, so one entry can cover several types.
    node.Read({{"consentTypeViewConfigurations",
                {{{"consentType", 3}, {"consentViewTypeName", "V"}, {"askForConsentAutomatically", true}}}}});
    ASSERT_EQ(node.consentTypeViewConfigurations->size(), 1u);
    EXPECT_EQ(node.consentTypeViewConfigurations->front().consentType,
              ConsentType::PrivacyPolicy | ConsentType::Analytics);
    EXPECT_TRUE(node.consentTypeViewConfigurations->front().askForConsentAutomatically);
}

TEST(ConsentTypeText, NamesSingleTypesMasksAndStrayBits) {
    EXPECT_EQ(ToString(ConsentType::PrivacyPolicy | ConsentType::Over16YearsOld), "PrivacyPolicy, Over16YearsOld");
    EXPECT_EQ(ToString(ConsentType::All), "All");
    EXPECT_EQ(ToString(ConsentType::None), "None");
    // 33 is 32 + 1, and 32 belongs to no named type, so the whole value is printed as a number and
    // its known bit is not named.
    EXPECT_EQ(ToString(static_cast<ConsentType>(33)), "33");
    EXPECT_EQ(ToString(ConsentStatus::Denied), "Denied");
}

}  // namespace
