#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The local Euler angles in degrees, each angle on its own.
class XTweenRotation : public XTweenValue<engine::Vector3> {
public:
    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;
};

}  // namespace outpost
