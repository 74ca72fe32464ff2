#pragma once

namespace Talvik::Privacy {

/// The consent views and status stores that configuration can name.
class PrivacyTypes {
public:
    static constexpr const char* kPrivacyPolicyView = "Talvik.Privacy.PrivacyPolicyView";
    static constexpr const char* kAdvertisingIdentifierConsentView = "Talvik.Privacy.AdvertisingIdentifierConsentView";
    static constexpr const char* kPreferenceStoreConsentStatusData =
        "Talvik.Privacy.Data.PreferenceStoreConsentStatusData";
    static constexpr const char* kDataServiceConsentStatusData = "Talvik.Privacy.Data.DataServiceConsentStatusData";
    static constexpr const char* kPlatformAdvertisingIdentifierStatusData =
        "Talvik.Privacy.PlatformAdvertisingIdentifierStatusData";

    /// Registers the built-in views and stores under their full names, and the platform's
    /// advertising-identifier store. Names already registered keep their factory.
    static void RegisterBuiltIns();
};

}  // namespace Talvik::Privacy
