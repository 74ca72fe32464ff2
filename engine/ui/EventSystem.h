#pragma once

#include <optional>

#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Brings the pointer to the UI: the top-most interactable control under it gets the press,
/// the drags and the release. Controls that are not interactable let the pointer through;
/// other graphics under it stop it. Overlay canvases come first, top one first, then world-space
/// canvases seen through the main camera, nearest first. Points are screen pixels from the
/// bottom-left corner.
class EventSystem {
public:
    struct Hit {
        Selectable* control = nullptr;
        RectTransform* rect = nullptr;  ///< the control's own rectangle
        Vector2 canvasPoint;
        Canvas* canvas = nullptr;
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
    /// Where the pointer meets the canvas, in its units; none for a world canvas without a main
    /// camera, seen edge-on or behind the camera. `distance` along the pointer's ray.
    static std::optional<Vector2> PointOn(const Canvas& canvas, Vector2 screenPoint, Vector2 screenSize, float* distance);

    CanvasLayout layout_;
    Handle<Selectable> pressed_;
    Handle<RectTransform> pressedRect_;
    Handle<Canvas> pressedCanvas_;
};

}  // namespace engine
