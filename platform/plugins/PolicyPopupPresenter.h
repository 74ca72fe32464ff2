#pragma once

#include <memory>

#include "platform/plugins/IPrivacyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPolicy.h"

namespace platform {

/// Answers the privacy popup without a window, by a policy, on the engine's unscaled clock so a
/// paused game still gets its answer. Logs what a user would have seen.
class PolicyPopupPresenter : public IPrivacyPopupPresenter {
public:
    explicit PolicyPopupPresenter(PrivacyPopupPolicy policy) : policy_(policy) {}

    void Present(const PrivacyPopupContent& content, PrivacyPopupActions& actions) override;
    void Close() override;
    void ShowCancelMessage(const std::string& message) override;

private:
    PrivacyPopupPolicy policy_;
    std::shared_ptr<PrivacyPopupActions*> showing_;  ///< the popup up now; reset when it closes
};

}  // namespace platform
