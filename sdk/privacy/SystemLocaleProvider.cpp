/*
 * Keeps one process-wide culture and region, taken from Java's default locale or, failing that,
 * from the process. Initialize overwrites both. Before it runs, Culture is invariant while Region
 * works out the process's region on first use and keeps it. The getters return references into
 * this shared state, so a later Initialize changes what they show.
 */
#include "sdk/privacy/SystemLocaleProvider.h"

#include <optional>

#include "framework/logging/Log.h"
#include "platform/android/AndroidJavaClass.h"

namespace Talvik::Privacy {
namespace {

struct Locale {
    CultureInfo culture = CultureInfo::InvariantCulture();
    std::optional<RegionInfo> region;
};

Locale& current() {
    static Locale locale;
    return locale;
}

// Goes from the exact culture to the general one: "de" with "AT" tries "de-AT", then "de", then
// the process's culture. A result found with an empty country or language is not used.
CultureInfo CultureOf(const std::string& language, const std::string& country) {
    if (auto culture = CultureInfo::Find(language + "-" + country); culture && !country.empty()) return *culture;
    if (auto culture = CultureInfo::Find(language); culture && !language.empty()) return *culture;
    return CultureInfo::CurrentCulture();
}

}  // namespace

const CultureInfo& SystemLocaleProvider::Culture() { return current().culture; }

const RegionInfo& SystemLocaleProvider::Region() {
    if (!current().region) current().region = RegionInfo::CurrentRegion();
    return *current().region;
}

void SystemLocaleProvider::Initialize() {
    Locale& locale = current();
    try {
        platform::AndroidJavaClass localeClass("java.util.Locale");
        platform::AndroidJavaObject device = localeClass.CallStatic<platform::AndroidJavaObject>("getDefault");
        if (device) {
            const std::string country = device.Call<std::string>("getCountry");
            const std::string language = device.Call<std::string>("getLanguage");
            // Both strings have been read by now, so a Java exception cannot leave one half set
            // from the device. A null locale object or an exception ends in the process's values
            // below.
            locale.region = RegionInfo::Find(country).value_or(RegionInfo::CurrentRegion());
            locale.culture = CultureOf(language, country);
            return;
        }
    } catch (const platform::AndroidJavaException& e) {
        Log::WarningFormat("[Privacy] The device locale could not be read ({0}); using the process's locale", e.what());
    }
    locale.culture = CultureInfo::CurrentCulture();
    locale.region = RegionInfo::CurrentRegion();
}

}  // namespace Talvik::Privacy
