#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The object's local scale.
class XTweenScaleTransform : public XTweenValue<engine::Vector3> {
public:
    XTweenScaleTransform();
    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;
};

}  // namespace outpost
