/*
 * Bridges two static Java calls to a popup presenter and reports acceptance back to the game as a
 * message. Show stores the content and may freeze the time scale; Accept undoes both and then
 * notifies. The optional showing_ is the guard: without a popup, the user actions do nothing.
 */
#include "platform/plugins/PrivacyPopupPlugin.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/plugins/SystemBrowser.h"

namespace platform {

PrivacyPopupPlugin::PrivacyPopupPlugin(std::unique_ptr<IPrivacyPopupPresenter> presenter)
    : presenter_(std::move(presenter)) {
    auto statics = std::make_shared<JavaInstance>(kClassName);
    statics->Define("ConfigureTosAndPrivacyPolicyPopup", [this](std::span<const AndroidValue> args) -> AndroidValue {
        Configure(JavaInstance::Argument<bool>(args, 0, "ConfigureTosAndPrivacyPolicyPopup"));
        return {};
    });
    statics->Define("ShowTosAndPrivacyPolicyPopup", [this](std::span<const AndroidValue> args) -> AndroidValue {
        // Indexes follow the field order of PrivacyPopupContent. A missing or non-text argument
        // throws before Show runs, so the current popup and the counters stay as they were.
        auto text = [&](std::size_t i) {
            return JavaInstance::Argument<std::string>(args, i, "ShowTosAndPrivacyPolicyPopup");
        };
        Show({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
        return {};
    });
    registration_ = AndroidBridge::RegisterClass(kClassName, std::move(statics));
}

PrivacyPopupPlugin::~PrivacyPopupPlugin() {
    // The registered functions capture this, so the registration goes before the members they use.
    registration_.Reset();
    if (showing_) presenter_->Close();
}

void PrivacyPopupPlugin::Configure(bool pauseGame) { pauseGame_ = pauseGame; }

void PrivacyPopupPlugin::Show(PrivacyPopupContent content) {
    // A second show replaces the popup on screen, as the Android dialog does.
    if (showing_) presenter_->Close();
    showing_ = std::move(content);
    ++timesShown_;
    // A saved scale means the game is already paused by an earlier popup. Saving again on a second
    // show would record 0, and Accept would then restore a frozen game.
    if (pauseGame_ && !timeScaleBeforePause_ && engine::Engine::Current()) {
        timeScaleBeforePause_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
    presenter_->Present(*showing_, *this);
}

void PrivacyPopupPlugin::Accept() {
    if (!showing_) return;
    // Clearing the content first makes a repeated Accept return early, so one popup counts and
    // notifies only once.
    showing_.reset();
    ++timesAccepted_;
    presenter_->Close();
    if (timeScaleBeforePause_) {
        if (engine::Engine::Current()) engine::Time::SetTimeScale(*timeScaleBeforePause_);
        timeScaleBeforePause_.reset();
    }
    // Sent last, so the receiver finds the popup closed and the time scale restored.
    AndroidBridge::SendMessage(kReceiverObject, kClosedMessage, "");
}

bool PrivacyPopupPlugin::OpenTermsOfService() { return showing_ && SystemBrowser::Open(showing_->termsOfServiceUrl); }

bool PrivacyPopupPlugin::OpenPrivacyPolicy() { return showing_ && SystemBrowser::Open(showing_->privacyPolicyUrl); }

void PrivacyPopupPlugin::TryToLeave() {
    if (showing_) presenter_->ShowCancelMessage(showing_->cancelMessage);
}

}  // namespace platform
