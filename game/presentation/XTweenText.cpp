/*
 * Moves a label through a list of strings: ChangeValue shifts the index by at most one per call,
 * and ObjectType writes the string it lands on.
 */
#include "game/presentation/XTweenText.h"

#include "engine/ui/Text.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterTween<XTweenText>("outpost::XTweenText")
                              .Field("values", &XTweenText::values)
                              .Field("type", &XTweenText::type);
}  // namespace

void XTweenText::SetValue() {
    if (const auto* label = GetComponent<engine::Text>()) value = label->text;
    stringIndex = 0;
    markValue = 0;
}

void XTweenText::ChangeValue(float factor) {
    if (values.empty()) return;
    // With four strings the step is 0.25: a factor of 0.3 passes mark 0, so index 1 shows and the
    // mark becomes 0.25.
    const float step = 1.0f / static_cast<float>(values.size());
    if (factor > markValue + step)
        stringIndex += 1;
    else if (factor < markValue - step)
        stringIndex -= 1;
    else
        return;
    markValue = step * static_cast<float>(stringIndex);
    ObjectType();
}

void XTweenText::ObjectType() {
    auto* label = GetComponent<engine::Text>();
    // The factor is not clamped, so an overshooting curve can push the index outside the list.
    if (label && stringIndex >= 0 && stringIndex < static_cast<int>(values.size())) label->text = values[stringIndex];
}

}  // namespace outpost
