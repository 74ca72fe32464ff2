#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

class Canvas;

/// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the
/// parent's rectangle; with both anchors equal the element has a fixed size (`sizeDelta`) at
/// `anchoredPosition` from the anchor, with anchors apart it stretches, `sizeDelta` being how much
/// larger than the anchored area it is. The pivot is the point of the element that the position
/// places, as fractions of its own size.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    /// The corners' distances from the anchored area: bottom-left and top-right.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    /// Both anchors to the parent's corners with no offsets: the element fills its parent.
    void Stretch();

    /// The rectangle in canvas units, from the canvas's bottom-left corner; set by the layout pass.
    Rect rectOnCanvas() const { return rectOnCanvas_; }
    /// This rectangle inside a parent rectangle (same units).
    Rect PlaceIn(Rect parent) const;
    void SetLaidOutRect(Rect rect) { rectOnCanvas_ = rect; }

private:
    Rect rectOnCanvas_;
};

}  // namespace engine
