#include "engine/ui/Selectable.h"

namespace engine {

Color Selectable::TintFor(const Graphic& graphic, bool groupInteractable) const {
    if (targetGraphic.get() != &graphic) return Color::white();
    if (!interactable || !groupInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(Vector2, const RectTransform&) { pressed_ = true; }
void Selectable::OnPointerUp(bool) { pressed_ = false; }

}  // namespace engine
