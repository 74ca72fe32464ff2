#pragma once

#include "engine/Task.h"
#include "framework/core/Event.h"
#include "sdk/privacy/ConsentStatus.h"

namespace Talvik::Privacy::Data {

/// The advertising-identifier status, derived from the device's limit-ad-tracking setting.
class IAdvertisingIdentifierStatusData {
public:
    virtual ~IAdvertisingIdentifierStatusData() = default;
    virtual Event<ConsentStatus>& ConsentStatusChanged() = 0;
    virtual engine::Task<> WaitForInitialization() = 0;
    virtual ConsentStatus GetConsentStatus() = 0;
    virtual void SetConsentStatus(ConsentStatus consentStatus) = 0;
};

}  // namespace Talvik::Privacy::Data
