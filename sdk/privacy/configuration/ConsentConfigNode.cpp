/*
 * Reads the consent service's settings from JSON.
 */
#include "sdk/privacy/configuration/ConsentConfigNode.h"

#include <nlohmann/json.hpp>

namespace Talvik::Privacy::Configuration {

void ConsentConfigNode::Read(const nlohmann::json& values) {
    // A missing or null list leaves the optional as it was, while an empty array stores an empty
    // list. Readers can therefore tell "not configured" from "configured with no entries".
    if (auto it = values.find("consentTypeViewConfigurations"); it != values.end() && !it->is_null())
        consentTypeViewConfigurations = it->get<std::vector<ConsentTypeViewConfiguration>>();
    ReadField(values, "consentManagementViewTypeName", consentManagementViewTypeName);
    ReadField(values, "consentStatusDataTypeName", consentStatusDataTypeName);
    ReadField(values, "maskAdvertisingIdentifierValueWhenNotRequired", maskAdvertisingIdentifierValueWhenNotRequired);
}

}  // namespace Talvik::Privacy::Configuration
