#pragma once

#include "engine/Task.h"
#include "sdk/privacy/ConsentStatus.h"
#include "sdk/privacy/ConsentType.h"

namespace Talvik::Privacy::Data {

/// Where the user's decisions for the general consent types are kept.
class IConsentStatusData {
public:
    virtual ~IConsentStatusData() = default;
    virtual engine::Task<> WaitForInitialization() = 0;
    virtual ConsentStatus GetConsentStatus(ConsentType consentType) = 0;
    virtual void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) = 0;
    /// True when the statuses reached storage.
    virtual engine::Task<bool> SaveConsentStatuses() = 0;
};

}  // namespace Talvik::Privacy::Data
