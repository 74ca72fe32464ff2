#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// Width and height of the UI element together.
class XTweenSize : public XTweenValue<engine::Vector2> {
public:
    void ObjectType() override;

protected:
    engine::Vector2 Current() const override;
};

}  // namespace outpost
