#pragma once

#include <memory>
#include <optional>

#include "platform/android/AndroidBridge.h"
#include "platform/plugins/IPrivacyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupActions.h"
#include "platform/plugins/PrivacyPopupContent.h"

namespace platform {

/// The desktop stand-in for the app's privacy popup class. While alive it answers
/// `ConfigureTosAndPrivacyPolicyPopup(pause)` and `ShowTosAndPrivacyPolicyPopup(eight texts)`,
/// shows the popup through its presenter, and on acceptance sends `NativePopupClosed` to the
/// scene object "core_default_pp_tos_view". Acceptance is the only way out.
class PrivacyPopupPlugin : private PrivacyPopupActions {
public:
    static constexpr const char* kClassName = "dod.fernhill.privacy.PrivacyPopup";
    static constexpr const char* kReceiverObject = "core_default_pp_tos_view";
    static constexpr const char* kClosedMessage = "NativePopupClosed";

    explicit PrivacyPopupPlugin(std::unique_ptr<IPrivacyPopupPresenter> presenter);
    ~PrivacyPopupPlugin() override;
    PrivacyPopupPlugin(const PrivacyPopupPlugin&) = delete;
    PrivacyPopupPlugin& operator=(const PrivacyPopupPlugin&) = delete;

    /// The popup on screen, if any.
    const std::optional<PrivacyPopupContent>& showing() const { return showing_; }
    int timesShown() const { return timesShown_; }
    int timesAccepted() const { return timesAccepted_; }
    /// What the user can do while the popup is up (presenters and tests act through it).
    PrivacyPopupActions& actions() { return *this; }

private:
    void Configure(bool pauseGame);
    void Show(PrivacyPopupContent content);

    void Accept() override;
    bool OpenTermsOfService() override;
    bool OpenPrivacyPolicy() override;
    void TryToLeave() override;

    std::unique_ptr<IPrivacyPopupPresenter> presenter_;
    AndroidBridge::Registration registration_;
    bool pauseGame_ = false;
    std::optional<float> timeScaleBeforePause_;
    std::optional<PrivacyPopupContent> showing_;
    int timesShown_ = 0;
    int timesAccepted_ = 0;
};

}  // namespace platform
