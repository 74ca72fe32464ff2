#pragma once

#include <string>

namespace platform {

/// What the privacy popup shows, as the game passed it.
struct PrivacyPopupContent {
    std::string title;
    std::string description;
    std::string termsOfServiceButton;
    std::string privacyPolicyButton;
    std::string acknowledgeButton;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::string cancelMessage;
};

}  // namespace platform
