#pragma once

#include <optional>

#include "sdk/privacy/data/IConsentStatusData.h"

namespace Talvik::Data {
class IDataService;
}

namespace Talvik::Privacy::Data {

/// Consent statuses in the framework data service's default local container, kept there until
/// saved. Needs the data service to be installed.
class DataServiceConsentStatusData : public IConsentStatusData {
public:
    /// Throws std::runtime_error when no data service is installed.
    DataServiceConsentStatusData();

    engine::Task<> WaitForInitialization() override;
    ConsentStatus GetConsentStatus(ConsentType consentType) override;
    void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
    engine::Task<bool> SaveConsentStatuses() override;

private:
    /// The data service when it and its container key are there; logs what is missing.
    static Talvik::Data::IDataService* Validated();

    std::optional<engine::TaskCompletionSource<>> dataContainerInitializationCompletionSource;
};

}  // namespace Talvik::Privacy::Data
