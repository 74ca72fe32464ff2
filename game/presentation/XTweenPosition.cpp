/*
 * Moves the object by its anchored position if it has a RectTransform, and by its local position
 * otherwise, with the same choice for reading and writing.
 */
#include "game/presentation/XTweenPosition.h"

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenPosition>("outpost::XTweenPosition");
}  // namespace

engine::Vector3 XTweenPosition::Current() const {
    // An anchored position has no depth: z reads as 0 here, and ObjectType drops the z of value.
    if (const auto* rect = GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
    return transform().localPosition();
}

void XTweenPosition::ObjectType() {
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {value.x, value.y};
    else
        transform().SetLocalPosition(value);
}

}  // namespace outpost
