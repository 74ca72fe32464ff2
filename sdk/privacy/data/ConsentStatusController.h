#pragma once

#include <memory>
#include <string>

#include "engine/Subscription.h"
#include "framework/core/Event.h"
#include "sdk/privacy/data/IAdvertisingIdentifierStatusData.h"
#include "sdk/privacy/data/IConsentStatusData.h"

namespace Talvik::Privacy::Data {

/// Routes each consent type to its store: AdvertisingIdentifier to the platform's
/// advertising-identifier store, every other type to the general store named in configuration.
/// A store that cannot be made is logged once; its types then read Unknown and drop writes.
class ConsentStatusController {
public:
    explicit ConsentStatusController(const std::string& internalConsentStatusDataTypeName);

    /// Re-raises the advertising-identifier store's changes as (AdvertisingIdentifier, status).
    Event<ConsentType, ConsentStatus>& ConsentStatusChanged() { return consentStatusChanged_; }

    engine::Task<> WaitForInitialization();
    ConsentStatus GetConsentStatus(ConsentType consentType);
    void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus);
    /// The general store's save; false without one.
    engine::Task<bool> SaveConsentStatuses();

private:
    std::unique_ptr<IConsentStatusData> consentStatusData;
    std::unique_ptr<IAdvertisingIdentifierStatusData> advertisingIdentifierStatusData;
    Event<ConsentType, ConsentStatus> consentStatusChanged_;
    engine::Subscription advertisingIdentifierChanged_;
};

}  // namespace Talvik::Privacy::Data
