#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/ConfigNode.h"
#include "sdk/privacy/LocalizedPrivacyPolicyUrls.h"

namespace Talvik::Privacy {

/// What the privacy-policy popup shows (key "core.default_pp_screen"). Each text doubles as a
/// localisation key.
class PrivacyPolicyViewConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "core.default_pp_screen";
    static constexpr const char* DefaultAssetName = "Privacy Policy View Config Node";

    PrivacyPolicyViewConfigNode() : ConfigNode(DefaultKey) {}
    void Read(const nlohmann::json& values) override;

    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
    std::int32_t companyIndex = 0;  ///< part of the node's format; nothing here reads it
    bool pauseGameWhenDisplayingPopup = true;
    std::string popupTitle = "Important Notice";
    std::string popupContent = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
    std::string privacyPolicyButtonLabel = "Privacy Policy";
    std::string termsOfServiceButtonLabel = "Terms of Service";
    std::string acknowledgeButtonLabel = "Accept & Continue";
    std::string cancelMessage = "You need to accept the privacy policy first.";
};

}  // namespace Talvik::Privacy
