#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The field of view of the camera on the object, in degrees.
class XTweenFOV : public XTweenValue<float> {
public:
    void ObjectType() override;

protected:
    float Current() const override;
};

}  // namespace outpost
