/*
 * Fills the three text fields from a JSON value. The nlohmann library finds this overload by
 * argument-dependent lookup, so it has to stay in the struct's namespace.
 */
#include "sdk/privacy/LocalizedPrivacyPolicyUrls.h"

#include <nlohmann/json.hpp>

#include "framework/core/ConfigNode.h"

namespace Talvik::Privacy {

void from_json(const nlohmann::json& values, LocalizedPrivacyPolicyUrls& urls) {
    ConfigNode::ReadField(values, "isoLanguageCode", urls.isoLanguageCode);
    ConfigNode::ReadField(values, "privacyPolicyUrl", urls.privacyPolicyUrl);
    ConfigNode::ReadField(values, "termsOfServiceUrl", urls.termsOfServiceUrl);
}

}  // namespace Talvik::Privacy
