#pragma once

#include <optional>

#include "engine/Subscription.h"
#include "sdk/privacy/IConsentView.h"

namespace Talvik::Privacy {

class PrivacyPolicyViewConfigNode;

/// Shows the Android side's terms-and-policy popup, with texts and links from
/// "core.default_pp_screen", localised where a translation exists. Accepting is the only way
/// out, so the answer grants every type it was asked for. One popup per view at a time.
class PrivacyPolicyView : public IConsentView {
public:
    static constexpr const char* ProxyObjectName = "core_default_pp_tos_view";
    static constexpr const char* PopupClassName = "dod.fernhill.privacy.PrivacyPopup";

    ConsentType SupportedConsentTypes() const override {
        return ConsentType::PrivacyPolicy | ConsentType::Analytics | ConsentType::Profiling |
               ConsentType::Over16YearsOld;
    }
    /// Completes when the user has accepted; at once with an error while this view's popup is up.
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState> consentsStates) override;

    struct Links {
        std::string termsOfService;
        std::string privacyPolicy;
    };
    /// The node's links, or those of the first localised entry for the device's language.
    static Links LinksFor(const PrivacyPolicyViewConfigNode& node);

private:
    void OnPopupClosed();
    void CallPopup(const PrivacyPolicyViewConfigNode& node);

    std::optional<engine::TaskCompletionSource<>> taskCompletionSource;
    engine::Subscription popupClosed_;
};

}  // namespace Talvik::Privacy
