/*
 * Registers the control's fields by name and picks the tint of its target graphic from the pressed
 * flag that the pointer handlers set and clear.
 */
#include "engine/ui/Selectable.h"
#include "engine/documents/ComponentRegistration.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<Selectable>("engine::Selectable")
                              .Field("interactable", &Selectable::interactable)
                              .Field("targetGraphic", &Selectable::targetGraphic)
                              .Field("normalColor", &Selectable::normalColor)
                              .Field("pressedColor", &Selectable::pressedColor)
                              .Field("disabledColor", &Selectable::disabledColor);
}  // namespace


Color Selectable::TintFor(const Graphic& graphic, bool groupInteractable) const {
    if (targetGraphic.get() != &graphic) return Color::white();
    // Tested before the pressed state, which `OnPointerDown` sets without looking at
    // `interactable`: a disabled control held down still shows `disabledColor`.
    if (!interactable || !groupInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(Vector2, const RectTransform&) { pressed_ = true; }
void Selectable::OnPointerUp(bool) { pressed_ = false; }

}  // namespace engine
