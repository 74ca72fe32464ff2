#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/android/AndroidBridge.h"

namespace platform {

/// The desktop stand-in for "java.util.Locale": `getDefault()` answers the device locale, whose
/// `getLanguage()` is lower case and `getCountry()` upper case (possibly empty), as on Android.
class LocalePlugin {
public:
    static constexpr const char* kClassName = "java.util.Locale";

    struct DeviceLocale {
        std::string language;
        std::string country;
    };

    /// Without a locale, `getDefault()` answers null.
    explicit LocalePlugin(std::optional<DeviceLocale> device);
    /// The locale of the desktop session (LC_ALL, LC_MESSAGES, LANG); none for "C", "POSIX" or unset.
    static std::optional<DeviceLocale> FromEnvironment();
    /// "de_DE.UTF-8@euro" gives de / DE; none for "C", "POSIX" or text without a language.
    static std::optional<DeviceLocale> Parse(std::string_view posixLocale);

private:
    AndroidBridge::Registration registration_;
};

}  // namespace platform
