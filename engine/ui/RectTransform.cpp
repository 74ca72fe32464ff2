/*
 * Registers the layout fields and converts between them and actual rectangles. PlaceIn is the step
 * the canvas layout runs for each rectangle below the root; the setters only change the fields, so
 * their effect shows at the next layout.
 */
#include "engine/ui/RectTransform.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<RectTransform>("engine::RectTransform")
                              .Field("anchorMin", &RectTransform::anchorMin)
                              .Field("anchorMax", &RectTransform::anchorMax)
                              .Field("pivot", &RectTransform::pivot)
                              .Field("anchoredPosition", &RectTransform::anchoredPosition)
                              .Field("sizeDelta", &RectTransform::sizeDelta);
}  // namespace


void RectTransform::SetOffsetMin(Vector2 offset) {
    // The opposite corner is read before any field changes, then held in place by deriving both
    // size and position from it.
    const Vector2 max = offsetMax();
    sizeDelta = max - offset;
    anchoredPosition = offset + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 min = offsetMin();
    sizeDelta = offset - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
}

// Makes PlaceIn return the parent's rectangle exactly, whatever the pivot, which is left alone.
void RectTransform::Stretch() {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    anchoredPosition = Vector2::zero();
    sizeDelta = Vector2::zero();
}

Rect RectTransform::PlaceIn(Rect parent) const {
    const Vector2 origin{parent.x, parent.y}, size{parent.width, parent.height};
    const Vector2 low = origin + Vector2::Scale(size, anchorMin);
    const Vector2 high = origin + Vector2::Scale(size, anchorMax);
    // In a 200 by 100 parent at the origin, full anchors with a sizeDelta of (-20, -10) give 180
    // by 90; a centred pivot puts the corner at (10, 5).
    const Vector2 ownSize = high - low + sizeDelta;
    const Vector2 pivotPoint = low + Vector2::Scale(high - low, pivot) + anchoredPosition;
    const Vector2 corner = pivotPoint - Vector2::Scale(ownSize, pivot);
    return {corner.x, corner.y, ownSize.x, ownSize.y};
}

}  // namespace engine
