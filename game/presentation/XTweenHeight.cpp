/*
 * Puts the tweened value in the y of the element's sizeDelta and leaves x alone; without a
 * RectTransform it reads its own value and writes nothing.
 */
#include "game/presentation/XTweenHeight.h"

#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenHeight>("outpost::XTweenHeight");
}  // namespace

float XTweenHeight::Current() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta.y : value;
}

void XTweenHeight::ObjectType() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta.y = value;
}

}  // namespace outpost
