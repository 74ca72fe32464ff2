#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The local position, or for a UI element its anchored position (x and y).
class XTweenPosition : public XTweenValue<engine::Vector3> {
public:
    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;
};

}  // namespace outpost
