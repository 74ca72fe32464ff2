/*
 * Fills the popup's settings from JSON, one key per field. The quoted keys belong to the file
 * format, so renaming a member must leave its key alone. PrivacyPolicyView shows the members'
 * initial values when no node is configured.
 */
#include "sdk/privacy/PrivacyPolicyViewConfigNode.h"

namespace Talvik::Privacy {

void PrivacyPolicyViewConfigNode::Read(const nlohmann::json& values) {
    ReadField(values, "termsOfServiceUrl", termsOfServiceUrl);
    ReadField(values, "privacyPolicyUrl", privacyPolicyUrl);
    ReadField(values, "localizedUrls", localizedUrls);
    ReadField(values, "companyIndex", companyIndex);
    ReadField(values, "pauseGameWhenDisplayingPopup", pauseGameWhenDisplayingPopup);
    ReadField(values, "popupTitle", popupTitle);
    ReadField(values, "popupContent", popupContent);
    ReadField(values, "privacyPolicyButtonLabel", privacyPolicyButtonLabel);
    ReadField(values, "termsOfServiceButtonLabel", termsOfServiceButtonLabel);
    ReadField(values, "acknowledgeButtonLabel", acknowledgeButtonLabel);
    ReadField(values, "cancelMessage", cancelMessage);
}

}  // namespace Talvik::Privacy
