/*
 * Runs the Android privacy popup as an awaitable request. Show claims the view through
 * taskCompletionSource, hooks up the receiver object and then starts the popup; the closing
 * message comes back through PrivacyPolicyViewController to OnPopupClosed, which completes the
 * source so that Show can resume. The same field marks a popup as open, so each path that ends a
 * claimed request has to reset it.
 */
#include "sdk/privacy/PrivacyPolicyView.h"

#include <algorithm>

#include "framework/core/Core.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/logging/Log.h"
#include "framework/utility/NativeProxyUtility.h"
#include "platform/android/AndroidJavaClass.h"
#include "sdk/privacy/PrivacyPolicyViewConfigNode.h"
#include "sdk/privacy/PrivacyPolicyViewController.h"
#include "sdk/privacy/SystemLocaleProvider.h"

namespace Talvik::Privacy {
namespace {

// Without a service or a translation the text itself comes back, so the popup shows the configured
// wording.
std::string Localized(const Localization::ILocalizationService* localization, const std::string& text) {
    std::string translated;
    if (localization && localization->TryGetString(text, translated)) return translated;
    return text;
}

}  // namespace

// A matching entry replaces both links together: a URL left empty there is not filled from the
// node's general pair. With entries "de" and "fr", device language "fr" takes both links from the
// second entry, while "it" keeps the general pair.
PrivacyPolicyView::Links PrivacyPolicyView::LinksFor(const PrivacyPolicyViewConfigNode& node) {
    Links links{node.termsOfServiceUrl, node.privacyPolicyUrl};
    if (node.localizedUrls.empty()) return links;
    const std::string language = SystemLocaleProvider::Culture().TwoLetterISOLanguageName();
    if (language.empty()) return links;
    auto entry = std::ranges::find(node.localizedUrls, language, &LocalizedPrivacyPolicyUrls::isoLanguageCode);
    if (entry != node.localizedUrls.end()) links = {entry->termsOfServiceUrl, entry->privacyPolicyUrl};
    return links;
}

engine::Task<ConsentViewResult> PrivacyPolicyView::Show(std::vector<ConsentState> consentsStates) {
    if (taskCompletionSource) co_return ConsentViewResult(std::string("Can't show multiple consent screens at once"));
    taskCompletionSource.emplace();
    auto& controller = Utility::NativeProxyUtility::GetOrAddReceiver<PrivacyPolicyViewController>(ProxyObjectName);
    // Has to be in place before CallPopup, or an early closing message could be missed and leave
    // Show waiting.
    popupClosed_ = controller.PopupClosed().Subscribe([this] { OnPopupClosed(); });

    const PrivacyPolicyViewConfigNode* configured = Core::Config().Get<PrivacyPolicyViewConfigNode>();
    if (!configured)
        Log::ErrorFormat("'{0}' is not set up. The popup shows its default texts without links.",
                         "PrivacyPolicyViewConfigNode");
    try {
        CallPopup(configured ? *configured : PrivacyPolicyViewConfigNode());
    } catch (const platform::AndroidJavaException& e) {
        // Without a popup nobody could ever accept: end the request instead of waiting forever.
        Log::ErrorFormat("[Privacy] The privacy popup could not be shown: {0}", e.what());
        OnPopupClosed();
        // OnPopupClosed has completed the source with nobody waiting on it; dropping it lets the
        // next Show pass the guard at the top.
        taskCompletionSource.reset();
        co_return ConsentViewResult(std::string("Privacy popup is not available: ") + e.what());
    }

    engine::Task<> closed = taskCompletionSource->task();
    co_await closed;
    taskCompletionSource.reset();
    for (ConsentState& state : consentsStates) state.consentStatus = ConsentStatus::Granted;
    co_return ConsentViewResult(std::move(consentsStates));
}

void PrivacyPolicyView::CallPopup(const PrivacyPolicyViewConfigNode& node) {
    const Links links = LinksFor(node);
    const auto* localization = Core::GetService<Localization::ILocalizationService>();
    platform::AndroidJavaClass popup(PopupClassName);
    popup.CallStatic("ConfigureTosAndPrivacyPolicyPopup", node.pauseGameWhenDisplayingPopup);
    // The arguments go by position and are all strings, so a swapped pair would still compile.
    // Terms come before policy in both the labels and the links.
    popup.CallStatic(
        "ShowTosAndPrivacyPolicyPopup", Localized(localization, node.popupTitle),
        Localized(localization, node.popupContent), Localized(localization, node.termsOfServiceButtonLabel),
        Localized(localization, node.privacyPolicyButtonLabel), Localized(localization, node.acknowledgeButtonLabel),
        links.termsOfService, links.privacyPolicy, Localized(localization, node.cancelMessage));
}

void PrivacyPolicyView::OnPopupClosed() {
    popupClosed_.Reset();
    Utility::NativeProxyUtility::RemoveReceiver(ProxyObjectName);
    if (taskCompletionSource) taskCompletionSource->TrySetResult();
}

}  // namespace Talvik::Privacy
