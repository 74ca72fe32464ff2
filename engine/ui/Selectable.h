#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

/// A UI control the pointer can use. While it is pressed its target graphic is tinted with
/// `pressedColor`; while it cannot be used, with `disabledColor`.
class Selectable : public Component {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// The tint for `graphic`: white unless it is this control's target.
    Color TintFor(const Graphic& graphic, bool groupInteractable) const;
    bool pressed() const { return pressed_; }

    // Called by the pointer events with the pointer on the control's canvas.
    virtual void OnPointerDown(Vector2 canvasPoint, const RectTransform& rect);
    virtual void OnPointerDrag(Vector2 /*canvasPoint*/, const RectTransform& /*rect*/) {}
    /// `inside` tells whether the pointer is still over the control.
    virtual void OnPointerUp(bool inside);

private:
    bool pressed_ = false;
};

}  // namespace engine
