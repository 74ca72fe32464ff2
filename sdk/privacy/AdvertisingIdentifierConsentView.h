#pragma once

#include "sdk/privacy/IConsentView.h"

namespace Talvik::Privacy {

/// The advertising-identifier "view": it shows nothing, since that status follows the device's
/// setting, and answers the states it was given unchanged.
class AdvertisingIdentifierConsentView : public IConsentView {
public:
    ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState> consentsStates) override;
};

}  // namespace Talvik::Privacy
