#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The local scale (the plain kind; `XTweenScaleTransform` is the one missions set up).
class XTweenScale : public XTweenValue<engine::Vector3> {
public:
    XTweenScale() { from = to = startValue = endValue = value = engine::Vector3::one(); }
    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;
};

}  // namespace outpost
