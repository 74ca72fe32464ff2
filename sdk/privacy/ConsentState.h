#pragma once

#include "sdk/privacy/ConsentStatus.h"
#include "sdk/privacy/ConsentType.h"

namespace Talvik::Privacy {

/// The status of one single consent type.
struct ConsentState {
    ConsentType consentType = ConsentType::None;
    ConsentStatus consentStatus = ConsentStatus::Unknown;

    friend bool operator==(const ConsentState&, const ConsentState&) = default;
};

}  // namespace Talvik::Privacy
