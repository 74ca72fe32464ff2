#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/privacy/ConsentType.h"

namespace Talvik::Privacy::Configuration {

/// Which view asks for which consent types, and whether it asks by itself at start-up.
struct ConsentTypeViewConfiguration {
    ConsentType consentType = ConsentType::None;  ///< a mask
    std::string consentViewTypeName;
    bool askForConsentAutomatically = false;
};

void from_json(const nlohmann::json& values, ConsentTypeViewConfiguration& configuration);

}  // namespace Talvik::Privacy::Configuration
