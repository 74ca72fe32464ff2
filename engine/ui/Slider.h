#pragma once

#include <functional>
#include <vector>

#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A value between `minValue` and `maxValue`, shown left to right by stretching `fillRect`
/// across its parent. Dragging sets the value unless the slider is not interactable (a progress
/// bar).
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    std::vector<std::function<void(float)>> onValueChanged;

    /// Set directly, it tells no listener (as when a scene sets it); `SetValue` does.
    float value = 0;
    /// Clamped to the range (and rounded with `wholeNumbers`); tells `onValueChanged` when it moves.
    void SetValue(float newValue);
    /// Where the value lies in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    /// Sets the fill rectangle from the value; the layout pass calls it before placing the fill.
    void UpdateVisuals();

    void OnPointerDown(Vector2 canvasPoint, const RectTransform& rect) override;
    void OnPointerDrag(Vector2 canvasPoint, const RectTransform& rect) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vector2 canvasPoint, const RectTransform& rect);
};

}  // namespace engine
