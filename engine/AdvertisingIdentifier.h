#pragma once

#include <functional>
#include <string>

namespace engine {

/// The device's advertising identifier, asked for asynchronously. What the device answers is a
/// setting: whether the platform supports the request at all, the user's limit-ad-tracking
/// switch, and how many times the platform calls back per request (some call back twice).
class AdvertisingIdentifier {
public:
    using Callback = std::function<void(const std::string& advertisingId, bool trackingEnabled,
                                        const std::string& errorMessage)>;

    struct Settings {
        bool supported = true;
        bool limitAdTracking = false;
        std::string identifier = "5b4ea7e1-3f0c-4d8a-9a52-7c1f0e2d6b93";
        int answersPerRequest = 1;
    };

    /// False, without calling back, when the platform does not support the request or no engine
    /// runs. Otherwise `callback` runs on the main thread, first in the next frame and then once a
    /// frame for each further answer; each answer reads the settings at that moment. With
    /// limit-ad-tracking on, tracking is reported off and the identifier is all zeros.
    static bool RequestAsync(Callback callback);

    static void Configure(Settings settings);
    static Settings Current();
};

}  // namespace engine
