#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Talvik::Privacy {

/// The policy and terms links for one language (lower-case ISO 639-1 code).
struct LocalizedPrivacyPolicyUrls {
    std::string isoLanguageCode;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};

void from_json(const nlohmann::json& values, LocalizedPrivacyPolicyUrls& urls);

}  // namespace Talvik::Privacy
