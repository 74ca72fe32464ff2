/*
 * Keeps each consent status as an int in engine::Preferences, under a key that
 * ConsentStatusDataUtility builds from the consent type. There is no state of its own to load or
 * flush, so the two tasks finish without waiting.
 */
#include "sdk/privacy/data/PreferenceStoreConsentStatusData.h"

#include "engine/Preferences.h"
#include "sdk/privacy/data/ConsentStatusDataUtility.h"

namespace Talvik::Privacy::Data {

engine::Task<> PreferenceStoreConsentStatusData::WaitForInitialization() { co_return; }

ConsentStatus PreferenceStoreConsentStatusData::GetConsentStatus(ConsentType consentType) {
    // A key that was never set reads as 0 and goes through FromStored like a stored value.
    return ConsentStatusDataUtility::FromStored(
        engine::Preferences::GetInt(ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType), 0));
}

void PreferenceStoreConsentStatusData::SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) {
    engine::Preferences::SetInt(ConsentStatusDataUtility::GetConsentStatusPrefKey(consentType),
                                static_cast<int>(consentStatus));
}

engine::Task<bool> PreferenceStoreConsentStatusData::SaveConsentStatuses() { co_return true; }

}  // namespace Talvik::Privacy::Data
