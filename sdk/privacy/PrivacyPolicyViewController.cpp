#include "sdk/privacy/PrivacyPolicyViewController.h"

namespace Talvik::Privacy {

void PrivacyPolicyViewController::Awake() {
    // The message's text argument carries nothing we use.
    RegisterMessageHandler(kClosedMessage, [this](const std::string&) { popupClosed_.Raise(); });
}

}  // namespace Talvik::Privacy
