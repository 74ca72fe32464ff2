/*
 * Slides a UI element by its two anchor corners. SetValue loads the ends from the set-up fields,
 * ChangeValue blends both corners by one factor, and ObjectType writes them to the element.
 * SetStartValue and SetEndValue put the present anchors at one end, so a run can begin or finish
 * where the element is.
 */
#include "game/presentation/XTweenRectPosition.h"

#include <algorithm>

#include "engine/rendering/RenderingFieldCodecs.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
using R = XTweenRectPosition;
const auto registration = RegisterTween<R>("outpost::XTweenRectPosition")
                              .Field("minFrom", &R::minFrom)
                              .Field("maxFrom", &R::maxFrom)
                              .Field("minTo", &R::minTo)
                              .Field("maxTo", &R::maxTo)
                              .Field("type", &R::type);
}  // namespace

void XTweenRectPosition::ReadAnchors(engine::Vector2& min, engine::Vector2& max) const {
    // Without a RectTransform both arguments keep what they held.
    if (const auto* rect = GetComponent<engine::RectTransform>()) {
        min = rect->anchorMin;
        max = rect->anchorMax;
    }
}

void XTweenRectPosition::SetValue() {
    ReadAnchors(minValue, maxValue);
    minStart = minFrom;
    maxStart = maxFrom;
    minEnd = minTo;
    maxEnd = maxTo;
}

void XTweenRectPosition::ChangeValue(float factor) {
    // Keeps a curve that overshoots from carrying the anchors past their ends.
    factor = std::clamp(factor, 0.0f, 1.0f);
    // From (-1, 0) to (0, 0), a factor of 0.25 gives (-0.75, 0).
    minValue = engine::Vector2::Lerp(minStart, minEnd, factor);
    maxValue = engine::Vector2::Lerp(maxStart, maxEnd, factor);
    ObjectType();
}

void XTweenRectPosition::ObjectType() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->anchorMin = minValue;
    rect->anchorMax = maxValue;
    // Clearing the position and both offsets makes the element fill exactly the area between its
    // anchors; any margin it had is lost.
    rect->anchoredPosition = {};
    rect->SetOffsetMin({});
    rect->SetOffsetMax({});
}

void XTweenRectPosition::SetStartValue() {
    ReadAnchors(minStart, maxStart);
    minEnd = minTo;
    maxEnd = maxTo;
}

void XTweenRectPosition::SetEndValue() {
    minStart = minFrom;
    maxStart = maxFrom;
    ReadAnchors(minEnd, maxEnd);
}

}  // namespace outpost
