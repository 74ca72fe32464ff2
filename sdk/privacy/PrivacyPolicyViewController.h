#pragma once

#include "engine/Component.h"
#include "framework/core/Event.h"

namespace Talvik::Privacy {

/// On the receiver object "core_default_pp_tos_view": turns the Android side's
/// `NativePopupClosed` message into the `PopupClosed` notification.
class PrivacyPolicyViewController : public engine::Component {
public:
    static constexpr const char* kClosedMessage = "NativePopupClosed";

    void Awake() override;
    Event<>& PopupClosed() { return popupClosed_; }

private:
    Event<> popupClosed_;
};

}  // namespace Talvik::Privacy
