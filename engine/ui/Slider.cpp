/*
 * Turns pointer positions and direct calls into a value inside the slider's range and shows it
 * through the fill's anchors. Pointer presses and drags meet in `SetFromPointer`, which hands a
 * number to `SetValue`; that clamps, stores, redraws and then tells the listeners.
 */
#include "engine/ui/Slider.h"
#include "engine/documents/ComponentRegistration.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
const auto registration = RegisterComponent<Slider>("engine::Slider")
                              .Base<Selectable>()
                              .Field("minValue", &Slider::minValue)
                              .Field("maxValue", &Slider::maxValue)
                              .Field("value", &Slider::value)
                              .Field("wholeNumbers", &Slider::wholeNumbers)
                              .Field("fillRect", &Slider::fillRect)
                              .Method("SetValue", &Slider::SetValue);
}  // namespace


float Slider::Clamp(float v) const {
    // `std::clamp` needs its low bound first, so a range given backwards, such as 10 to 0, is put
    // in order here.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float newValue) {
    const float clamped = Clamp(newValue);
    if (clamped == value) return;
    value = clamped;
    UpdateVisuals();
    auto listeners = onValueChanged;  // a listener may add another
    // `value` is read again for each listener, so later ones get the newer number if one calls
    // `SetValue`.
    for (auto& listener : listeners) listener(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works backwards: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {normalizedValue(), fill->anchorMax.y};
}

void Slider::OnPointerDown(Vector2 canvasPoint, const RectTransform& rect) {
    Selectable::OnPointerDown(canvasPoint, rect);
    SetFromPointer(canvasPoint, rect);
}

void Slider::OnPointerDrag(Vector2 canvasPoint, const RectTransform& rect) { SetFromPointer(canvasPoint, rect); }

void Slider::SetFromPointer(Vector2 canvasPoint, const RectTransform& rect) {
    if (!interactable) return;
    const Rect r = rect.rectOnCanvas();
    // A rectangle without width would make the division below meaningless.
    if (r.width <= 0) return;
    const float t = std::clamp((canvasPoint.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace engine
