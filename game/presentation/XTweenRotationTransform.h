#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The object's Euler angles in degrees, world or local (`isLocal`), each angle on its own.
class XTweenRotationTransform : public XTweenValue<engine::Vector3> {
public:
    bool isLocal = true;

    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;
};

}  // namespace outpost
