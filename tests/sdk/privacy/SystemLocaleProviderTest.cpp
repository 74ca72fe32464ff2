/*
 * Checks how the device's language and region codes become a culture and a region. The provider
 * reads the Java locale once in Initialize and answers from what it kept, falling back to the
 * process's own locale for a part it cannot resolve. The tests also count live Java references,
 * which must return to zero whether the reading succeeds or fails.
 */
#include <optional>

#include <gtest/gtest.h>

#include "platform/android/AndroidBridge.h"
#include "platform/plugins/LocalePlugin.h"
#include "sdk/privacy/SystemLocaleProvider.h"
#include "tests/support/TestWorld.h"

namespace {

using platform::LocalePlugin;
using Talvik::Privacy::CultureInfo;
using Talvik::Privacy::RegionInfo;
using Talvik::Privacy::SystemLocaleProvider;

struct LocaleCase {
    const char* name;
    std::optional<LocalePlugin::DeviceLocale> device;
    std::string expectedCulture;  ///< empty: the process's current culture
    std::string expectedRegion;   ///< empty: the process's current region
};

class DeviceLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLocale, CodesTheTablesDoNotKnowFallBackInsteadOfFailing) {
    outpost::testing::TestWorld world;
    {
        // The inner block ends the plugin's life before anything is checked, so the results must
        // come from what Initialize kept.
        LocalePlugin plugin(GetParam().device);
        SystemLocaleProvider::Initialize();
    }
    // The process's locale differs between machines, so an empty expectation is filled in at run
    // time instead of being written into the table.
    const std::string culture = GetParam().expectedCulture.empty() ? CultureInfo::CurrentCulture().Name()
                                                                   : GetParam().expectedCulture;
    const std::string region = GetParam().expectedRegion.empty() ? RegionInfo::CurrentRegion().Name()
                                                                 : GetParam().expectedRegion;
    EXPECT_EQ(SystemLocaleProvider::Culture().Name(), culture);
    EXPECT_EQ(SystemLocaleProvider::Region().Name(), region);
    EXPECT_EQ(platform::AndroidBridge::LiveReferences(), 0);
}

// Culture and region are resolved separately. de with XQ has no combined culture, so it drops to
// plain de, while the region falls back to the process's. qq with DE is the reverse: the culture
// falls back and the region stays DE.
INSTANTIATE_TEST_SUITE_P(
    Privacy, DeviceLocale,
    ::testing::Values(LocaleCase{"KnownLanguageAndRegion", LocalePlugin::DeviceLocale{"pt", "BR"}, "pt-BR", "BR"},
                      LocaleCase{"UnknownRegionKeepsTheLanguage", LocalePlugin::DeviceLocale{"de", "XQ"}, "de", ""},
                      LocaleCase{"NoRegion", LocalePlugin::DeviceLocale{"fr", ""}, "fr", ""},
                      LocaleCase{"UnknownLanguage", LocalePlugin::DeviceLocale{"qq", "DE"}, "", "DE"},
                      LocaleCase{"NoDeviceLocale", std::nullopt, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SystemLocale, WithoutTheLocaleClassItUsesTheProcessLocale) {
    outpost::testing::TestWorld world;
    // No plugin exists here, so the Java class cannot be found and both parts fall back.
    SystemLocaleProvider::Initialize();
    EXPECT_EQ(SystemLocaleProvider::Culture(), CultureInfo::CurrentCulture());
    EXPECT_EQ(SystemLocaleProvider::Region(), RegionInfo::CurrentRegion());
}

TEST(SystemLocale, TheJavaObjectIsReleasedWhenReadingItFails) {
    outpost::testing::TestWorld world;
    auto statics = std::make_shared<platform::JavaInstance>("java.util.Locale");
    // The returned object defines no methods, so the failure comes after a reference to it has
    // been obtained. That reference must still be released.
    statics->Define("getDefault", [](std::span<const platform::AndroidValue>) -> platform::AndroidValue {
        return std::make_shared<platform::JavaInstance>("java.util.Locale");  // answers no getCountry
    });
    auto registration = platform::AndroidBridge::RegisterClass("java.util.Locale", statics);
    SystemLocaleProvider::Initialize();
    EXPECT_EQ(platform::AndroidBridge::LiveReferences(), 0);
    EXPECT_EQ(SystemLocaleProvider::Culture(), CultureInfo::CurrentCulture());
}

TEST(CultureTables, KnowCulturesAndRegionsByTheirCodes) {
    EXPECT_EQ(CultureInfo::Find("de-DE")->TwoLetterISOLanguageName(), "de");
    // An underscore is accepted as separator, and the name comes back with a hyphen.
    EXPECT_EQ(CultureInfo::Find("en_GB")->Name(), "en-GB");
    EXPECT_FALSE(CultureInfo::Find("de-XQ").has_value());
    EXPECT_FALSE(CultureInfo::Find("qq").has_value());
    EXPECT_EQ(CultureInfo::InvariantCulture().TwoLetterISOLanguageName(), "");
    // Region lookup ignores case, but the three-letter form below is not recognised.
    EXPECT_EQ(RegionInfo::Find("de")->Name(), "DE");
    EXPECT_FALSE(RegionInfo::Find("XQ").has_value());
    EXPECT_FALSE(RegionInfo::Find("DEU").has_value());
}

}  // namespace
