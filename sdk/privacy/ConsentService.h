#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/CoreService.h"
#include "framework/core/InitializeAfterServicesAttribute.h"
#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "framework/data/IDataService.h"
#include "framework/utility/FrameHostService.h"
#include "sdk/privacy/IConsentService.h"

namespace Talvik::Privacy {

namespace Configuration {
class ConsentConfigNode;
}
namespace Data {
class ConsentStatusController;
}

/// The framework service that owns the user's privacy decisions: answers status queries, asks
/// for missing decisions through the configured views in a fixed priority order (by itself once
/// at start-up, and on request), stores changed decisions and announces each change.
class ConsentService : public CoreService, public IConsentService {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IConsentService>;
    /// Views dispatch through the per-frame host, and a store may keep statuses in the data service.
    using InitializeAfterServices = InitializeAfterServicesAttribute<Utility::FrameHostService, Talvik::Data::IDataService>;

    /// The order in which views are asked.
    static constexpr std::array<ConsentType, 5> ConsentPriority{ConsentType::PrivacyPolicy, ConsentType::Analytics,
                                                                ConsentType::Profiling, ConsentType::Over16YearsOld,
                                                                ConsentType::AdvertisingIdentifier};

    ConsentService();

    /// Reads the "consent" node, makes the status storage and the view entries, and starts the
    /// automatic request without waiting for it. A missing node is logged and leaves the service
    /// without views or storage.
    bool Initialize() override;
    void Deinitialize() override;

    Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override;
    ConsentStatus GetConsentStatus(ConsentType consentType) override;
    void SetConsentStatus(ConsentType consentType, ConsentStatus consentStatus) override;
    engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override;
    engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;

    /// The automatic request started by `Initialize`; empty before.
    const engine::Task<>& AutomaticRequest() const { return automaticRequest_; }

    struct ViewInfo {
        std::string typeName;
        ConsentType consentTypes = ConsentType::None;
    };
    struct State;

private:
    std::shared_ptr<State> state_;  ///< shared with running requests, which may outlive the service
    engine::Task<> automaticRequest_;
};

}  // namespace Talvik::Privacy
