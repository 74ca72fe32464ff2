#pragma once

namespace platform {

/// What the user can do on the privacy popup; a presenter calls these on the main thread.
class PrivacyPopupActions {
public:
    virtual ~PrivacyPopupActions() = default;
    /// Closes the popup and tells the game it was accepted.
    virtual void Accept() = 0;
    /// Opens the terms or the policy link in the system's browser; false when refused.
    virtual bool OpenTermsOfService() = 0;
    virtual bool OpenPrivacyPolicy() = 0;
    /// The user tried to leave without accepting: the popup stays and shows the cancel message.
    virtual void TryToLeave() = 0;
};

}  // namespace platform
