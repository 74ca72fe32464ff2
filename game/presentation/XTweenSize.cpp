/*
 * Couples the shared value tween to a RectTransform's sizeDelta, both components at once; without
 * a RectTransform, Current returns the last value and ObjectType writes nothing.
 */
#include "game/presentation/XTweenSize.h"

#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenSize>("outpost::XTweenSize");
}  // namespace

engine::Vector2 XTweenSize::Current() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta : value;
}

void XTweenSize::ObjectType() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->sizeDelta = value;
}

}  // namespace outpost
