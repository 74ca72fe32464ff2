#pragma once

namespace Talvik::Privacy {

/// The names under which configuration names the consent views and status stores (registered
/// with the consent service).
class PrivacyTypes {
public:
    static constexpr const char* kPrivacyPolicyView = "Talvik.Privacy.PrivacyPolicyView";
    static constexpr const char* kAdvertisingIdentifierConsentView = "Talvik.Privacy.AdvertisingIdentifierConsentView";
    static constexpr const char* kPreferenceStoreConsentStatusData =
        "Talvik.Privacy.Data.PreferenceStoreConsentStatusData";
    static constexpr const char* kDataServiceConsentStatusData = "Talvik.Privacy.Data.DataServiceConsentStatusData";
    static constexpr const char* kPlatformAdvertisingIdentifierStatusData =
        "Talvik.Privacy.PlatformAdvertisingIdentifierStatusData";
};

}  // namespace Talvik::Privacy
