#pragma once

#include "sdk/privacy/data/IConsentStatusData.h"

namespace Talvik::Privacy::Data {

/// Consent statuses as ints in the engine's preference store, which writes each set through.
class PreferenceStoreConsentStatusData : public IConsentStatusData {
public:
    engine::Task<> WaitForInitialization() override;
    ConsentStatus GetConsentStatus(ConsentType consentType) override;
    void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
    /// True at once: every set already reached the store.
    engine::Task<bool> SaveConsentStatuses() override;
};

}  // namespace Talvik::Privacy::Data
