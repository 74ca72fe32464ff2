/*
 * Converts one JSON entry into a view configuration; the JSON library calls from_json for each
 * element when ConsentConfigNode reads its list.
 */
#include "sdk/privacy/configuration/ConsentTypeViewConfiguration.h"

#include <nlohmann/json.hpp>

#include "framework/core/ConfigNode.h"

namespace Talvik::Privacy::Configuration {

void from_json(const nlohmann::json& values, ConsentTypeViewConfiguration& configuration) {
    // The enum travels through an int because the file stores the mask as a number.
    int mask = static_cast<int>(configuration.consentType);
    ConfigNode::ReadField(values, "consentType", mask);
    configuration.consentType = static_cast<ConsentType>(mask);
    ConfigNode::ReadField(values, "consentViewTypeName", configuration.consentViewTypeName);
    ConfigNode::ReadField(values, "askForConsentAutomatically", configuration.askForConsentAutomatically);
}

}  // namespace Talvik::Privacy::Configuration
