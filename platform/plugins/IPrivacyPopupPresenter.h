#pragma once

#include "platform/plugins/PrivacyPopupActions.h"
#include "platform/plugins/PrivacyPopupContent.h"

namespace platform {

/// How the privacy popup reaches the user: a dialog in the window, or a policy when headless.
class IPrivacyPopupPresenter {
public:
    virtual ~IPrivacyPopupPresenter() = default;
    /// Puts the popup up. `actions` stays valid until `Close`.
    virtual void Present(const PrivacyPopupContent& content, PrivacyPopupActions& actions) = 0;
    /// Takes the popup down; nothing when none is up.
    virtual void Close() = 0;
    /// The cancel message, shown while the popup stays up.
    virtual void ShowCancelMessage(const std::string& message) = 0;
};

}  // namespace platform
