#pragma once

#include <memory>
#include <optional>

#include "sdk/privacy/data/IAdvertisingIdentifierStatusData.h"

namespace Talvik::Privacy {

/// The advertising-identifier status from the engine's advertising-identifier request: Granted
/// while tracking is allowed, Denied under limit-ad-tracking or when the platform has no such
/// request. Stored under consent_status_AdvertisingIdentifier; each change is announced once.
class PlatformAdvertisingIdentifierStatusData : public Data::IAdvertisingIdentifierStatusData {
public:
    /// Starts a request at once.
    PlatformAdvertisingIdentifierStatusData();

    Event<ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
    /// Completes when the current request has its answer.
    engine::Task<> WaitForInitialization() override;
    /// The stored status; with none stored, starts a request and answers Unknown.
    ConsentStatus GetConsentStatus() override;
    /// The status follows the device; this only warns.
    void SetConsentStatus(ConsentStatus consentStatus) override;

private:
    void RequestAdvertisingIdentifier();
    void OnAnswer(bool trackingEnabled);
    static ConsentStatus StoredStatus();
    void Store(ConsentStatus status);

    std::optional<engine::TaskCompletionSource<bool>> askingForAdvertisingIdentifier;
    bool receivedCallback = false;
    Event<ConsentStatus> consentStatusChanged_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Talvik::Privacy
