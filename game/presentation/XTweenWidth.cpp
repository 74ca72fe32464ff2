/*
 * Tweens only the x of a RectTransform's sizeDelta and leaves the height alone; without a
 * RectTransform, Current returns the last value and ObjectType writes nothing.
 */
#include "game/presentation/XTweenWidth.h"

#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenWidth>("outpost::XTweenWidth");
}  // namespace

float XTweenWidth::Current() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta.x : value;
}

void XTweenWidth::ObjectType() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta.x = value;
}

}  // namespace outpost
