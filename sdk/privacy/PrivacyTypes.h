#pragma once

namespace Talvik::Privacy {

/// The consent views and status stores that configuration can name.
class PrivacyTypes {
public:
    /// Registers the built-in views and stores under their full names
    /// ("Talvik.Privacy.PrivacyPolicyView", "Talvik.Privacy.Data.PreferenceStoreConsentStatusData", ...)
    /// and the platform's advertising-identifier store. Names already registered keep their factory.
    static void RegisterBuiltIns();
};

}  // namespace Talvik::Privacy
