#pragma once

#include "engine/Subscription.h"
#include "engine/Task.h"
#include "framework/core/Event.h"
#include "sdk/privacy/ConsentStatus.h"
#include "sdk/privacy/ConsentType.h"
#include "sdk/privacy/ConsentViewResult.h"

namespace Talvik::Privacy {

/// The user's privacy decisions: read them, ask for missing ones, hear each change.
class IConsentService {
public:
    virtual ~IConsentService() = default;
    /// Raised once per changed single type; subscribing is safe from any thread.
    virtual Event<ConsentType, ConsentStatus>& ConsentStatusChanged() = 0;
    /// For a single type; Unknown (with a warning) for a mask or None.
    virtual ConsentStatus GetConsentStatus(ConsentType consentType) = 0;
    /// Writes `consentStatus` for every single type in the mask; announces and saves nothing.
    virtual void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) = 0;
    virtual engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) = 0;
    virtual engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

}  // namespace Talvik::Privacy
