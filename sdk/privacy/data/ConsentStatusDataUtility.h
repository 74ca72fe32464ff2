#pragma once

#include <string>

#include "sdk/privacy/ConsentStatus.h"
#include "sdk/privacy/ConsentType.h"

namespace Talvik::Privacy::Data {

class ConsentStatusDataUtility {
public:
    /// "consent_status_" followed by the type's name, e.g. "consent_status_Analytics".
    static std::string GetConsentStatusPrefKey(ConsentType consentType) {
        return "consent_status_" + ToString(consentType);
    }
    /// A stored int as a status; a value no status has (a damaged store) reads as Unknown.
    static ConsentStatus FromStored(int value) {
        return value == 1 || value == 2 ? static_cast<ConsentStatus>(value) : ConsentStatus::Unknown;
    }
};

}  // namespace Talvik::Privacy::Data
