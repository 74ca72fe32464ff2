#pragma once

#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Brings the pointer to the UI: the top-most interactable control under it gets the press,
/// the drags and the release. Controls that are not interactable let the pointer through;
/// other graphics under it stop it. Points are screen pixels from the bottom-left corner; only
/// overlay canvases take the pointer (world-space ones are drawn, not hit).
class EventSystem {
public:
    struct Hit {
        Selectable* control = nullptr;
        RectTransform* rect = nullptr;  ///< the control's own rectangle
        Vector2 canvasPoint;
        float canvasScale = 1;  ///< screen pixels per canvas unit
    };

    /// The control a press at `screenPoint` would reach; `control` is null when none would.
    Hit Raycast(Vector2 screenPoint, Vector2 screenSize);
    /// True when the press landed on a control or on a graphic that stops the pointer, so the
    /// app does not also read it as a stick.
    bool PointerDown(Vector2 screenPoint, Vector2 screenSize);
    void PointerMove(Vector2 screenPoint, Vector2 screenSize);
    void PointerUp(Vector2 screenPoint, Vector2 screenSize);
    bool pointerCaptured() const { return pressed_.valid(); }

private:
    Hit Raycast(Vector2 screenPoint, Vector2 screenSize, bool* blocked);

    CanvasLayout layout_;
    Handle<Selectable> pressed_;
    Handle<RectTransform> pressedRect_;
    float pressedScale_ = 1;
};

}  // namespace engine
