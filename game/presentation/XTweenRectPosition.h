#pragma once

#include <string>

#include "engine/Vector2.h"
#include "game/presentation/XTweener.h"

namespace outpost {

/// The anchors of a UI element, which is stretched to them (no offsets): a panel sliding in as
/// a fraction of its parent.
class XTweenRectPosition : public XTweener {
public:
    engine::Vector2 minFrom, maxFrom, minTo{0, 0}, maxTo{1, 1};
    engine::Vector2 minValue, maxValue;  ///< the anchors shown now
    engine::Vector2 minStart, maxStart, minEnd, maxEnd;
    std::string type;

    void SetValue() override;
    void ChangeValue(float factor) override;
    void ObjectType() override;
    void SetStartValue() override;
    void SetEndValue() override;

private:
    void ReadAnchors(engine::Vector2& min, engine::Vector2& max) const;
};

}  // namespace outpost
