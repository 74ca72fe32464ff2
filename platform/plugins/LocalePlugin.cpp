/*
 * Turns a POSIX locale name into a language and country pair and serves it to game code through
 * registered Java-style objects. FromEnvironment picks one variable and hands it to Parse, and the
 * constructor captures the result by value, so later environment changes do not alter the answers.
 */
#include "platform/plugins/LocalePlugin.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

// The cast to unsigned char matters: the C case functions are undefined for negative char values,
// which bytes above 127 can be.
std::string Cased(std::string_view text, int (*change)(int)) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [change](char c) { return static_cast<char>(change(static_cast<unsigned char>(c))); });
    return out;
}

bool Letters(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

LocalePlugin::LocalePlugin(std::optional<DeviceLocale> device) {
    auto statics = std::make_shared<JavaInstance>(kClassName);
    statics->Define("getDefault", [device](std::span<const AndroidValue>) -> AndroidValue {
        if (!device) return std::monostate{};
        // Each call builds a new locale object, so callers must not compare instances for
        // identity.
        auto locale = std::make_shared<JavaInstance>(kClassName);
        locale->Define("getLanguage", [language = device->language](std::span<const AndroidValue>) -> AndroidValue {
            return language;
        });
        locale->Define("getCountry", [country = device->country](std::span<const AndroidValue>) -> AndroidValue {
            return country;
        });
        return locale;
    });
    registration_ = AndroidBridge::RegisterClass(kClassName, std::move(statics));
}

std::optional<LocalePlugin::DeviceLocale> LocalePlugin::FromEnvironment() {
    // The first variable that is set and not empty decides, even when Parse rejects it: LC_ALL=C
    // with LANG=de_DE gives no locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return Parse(value);
    }
    return std::nullopt;
}

std::optional<LocalePlugin::DeviceLocale> LocalePlugin::Parse(std::string_view posixLocale) {
    posixLocale = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (posixLocale.empty() || posixLocale == "C" || posixLocale == "POSIX") return std::nullopt;
    const auto split = posixLocale.find_first_of("_-");
    std::string_view language = posixLocale.substr(0, split);
    std::string_view country = split == std::string_view::npos ? std::string_view() : posixLocale.substr(split + 1);
    // An empty country passes, since Letters holds for empty text: "en" gives en with no country.
    // Digits or a second separator are refused, as in "es_419" or "zh_Hant_TW".
    if (language.empty() || !Letters(language) || !Letters(country)) return std::nullopt;
    return DeviceLocale{Cased(language, ::tolower), Cased(country, ::toupper)};
}

}  // namespace platform
