/*
 * Logs the popup's content and, under an accepting policy, starts a delayed task that answers it.
 * The task holds only a weak pointer to the current popup's shared cell, so Close or a newer
 * Present cancels the pending answer by letting that cell expire.
 */
#include "platform/plugins/PolicyPopupPresenter.h"

#include "engine/Debug.h"
#include "engine/RoutineScheduler.h"
#include "engine/Task.h"

namespace platform {
namespace {

engine::Task<> AcceptLater(std::weak_ptr<PrivacyPopupActions*> popup, double seconds) {
    co_await engine::WaitRealSeconds{seconds};
    // A popup closed or replaced meanwhile is not ours to answer.
    if (auto actions = popup.lock()) (*actions)->Accept();
}

}  // namespace

void PolicyPopupPresenter::Present(const PrivacyPopupContent& content, PrivacyPopupActions& actions) {
    // A new cell for each popup, not a reused one, is what tells an old timer that its popup is
    // gone. It must exist before AcceptLater takes its weak reference.
    showing_ = std::make_shared<PrivacyPopupActions*>(&actions);
    engine::Debug::Log("Privacy popup \"" + content.title + "\": " + content.description + " [" +
                       content.termsOfServiceButton + ": " + content.termsOfServiceUrl + "] [" +
                       content.privacyPolicyButton + ": " + content.privacyPolicyUrl + "] [" +
                       content.acknowledgeButton + "] answered by policy " + policy_.ToString());
    // The answer arrives through the actions; nothing awaits the task itself.
    if (policy_.kind == PrivacyPopupPolicy::Kind::AcceptAfter) static_cast<void>(AcceptLater(showing_, policy_.seconds));
}

void PolicyPopupPresenter::Close() { showing_.reset(); }

void PolicyPopupPresenter::ShowCancelMessage(const std::string& message) {
    engine::Debug::Log("Privacy popup: " + message);
}

}  // namespace platform
