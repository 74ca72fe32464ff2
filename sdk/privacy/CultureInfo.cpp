/*
 * Translates between ICU's locale names and hyphenated culture names, accepting only locales that
 * ICU lists as available. The current culture falls back step by step to the invariant one, while
 * a lookup by name reports that nothing matched.
 */
#include "sdk/privacy/CultureInfo.h"

#include <algorithm>

#include <unicode/locid.h>

namespace Talvik::Privacy {
namespace {

// ICU spells "de_DE"; culture names use "de-DE".
std::string Hyphenated(std::string name) {
    std::ranges::replace(name, '_', '-');
    return name;
}

// Compares full names, so "de" doesn't match "de_DE". ICU owns the array, which is why it isn't
// freed here.
bool IsAvailable(const icu::Locale& locale) {
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    const std::string_view wanted = locale.getName();
    return std::any_of(available, available + count,
                       [&](const icu::Locale& known) { return wanted == known.getName(); });
}

}  // namespace

CultureInfo CultureInfo::CurrentCulture() {
    const icu::Locale& current = icu::Locale::getDefault();
    icu::Locale base(current.getLanguage(), current.getCountry());
    // Drops the country when the pair isn't available, then gives up on the language too if that
    // is also missing.
    if (base.isBogus() || !IsAvailable(base)) base = icu::Locale(current.getLanguage());
    if (base.isBogus() || !IsAvailable(base)) return InvariantCulture();
    return CultureInfo(Hyphenated(base.getName()));
}

std::optional<CultureInfo> CultureInfo::Find(std::string_view name) {
    if (name.empty()) return InvariantCulture();
    std::string icuName(name);
    std::ranges::replace(icuName, '-', '_');
    icu::Locale locale = icu::Locale::createCanonical(icuName.c_str());
    if (locale.isBogus() || !IsAvailable(locale)) return std::nullopt;
    return CultureInfo(Hyphenated(locale.getName()));
}

std::string CultureInfo::TwoLetterISOLanguageName() const {
    if (name_.empty()) return "";
    // Without a hyphen, find returns npos and the whole name is taken; "de-DE" gives "de".
    std::string language = name_.substr(0, name_.find('-'));
    std::ranges::transform(language, language.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return language;
}

}  // namespace Talvik::Privacy
