#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "platform/plugins/IPrivacyPopupPresenter.h"

namespace platform {

/// Shows the privacy popup in the window as a modal dialog drawn with the engine's UI elements:
/// a dimmed backdrop over everything that takes every press (a press on it counts as trying to
/// leave), and a panel with the title, the text, the terms and policy link buttons and the
/// accept button.
class WindowPopupPresenter : public IPrivacyPopupPresenter {
public:
    static constexpr const char* kDialogObject = "[Platform] Privacy popup";
    /// Above every canvas of the game.
    static constexpr int kSortingOrder = 32000;

    void Present(const PrivacyPopupContent& content, PrivacyPopupActions& actions) override;
    void Close() override;
    void ShowCancelMessage(const std::string& message) override;

    /// The dialog while it is up; null otherwise.
    engine::GameObject* dialog() const { return dialog_.get(); }

private:
    engine::Handle<engine::GameObject> dialog_;
    engine::Handle<engine::Text> cancelMessage_;
    std::shared_ptr<PrivacyPopupActions*> showing_;  ///< the popup up now; reset when it closes
};

}  // namespace platform
