/*
 * Turns a release over a pressed, interactable button into its click callbacks.
 */
#include "engine/ui/Button.h"
#include "engine/documents/ComponentRegistration.h"

namespace engine {
namespace {
const auto registration =
    RegisterComponent<Button>("engine::Button").Base<Selectable>().Field("onClick", &Button::onClick);
}  // namespace


void Button::OnPointerUp(bool inside) {
    // Read before the base call, which may change the pressed state.
    const bool wasPressed = pressed();
    Selectable::OnPointerUp(inside);
    if (wasPressed && inside && interactable) onClick.Invoke();
}

}  // namespace engine
