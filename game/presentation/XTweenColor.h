#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The colour of the UI graphic on the object, or else of its mesh renderer's own material.
class XTweenColor : public XTweenValue<engine::Color> {
public:
    XTweenColor() { from = to = startValue = endValue = value = engine::Color::white(); }
    void ObjectType() override;

protected:
    engine::Color Current() const override;
};

}  // namespace outpost
