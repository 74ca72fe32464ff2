#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerUp(bool inside) {
    const bool wasPressed = pressed();
    Selectable::OnPointerUp(inside);
    if (wasPressed && inside && interactable) onClick.Invoke();
}

}  // namespace engine
