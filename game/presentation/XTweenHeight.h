#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The height of the UI element (its size beyond the anchored area).
class XTweenHeight : public XTweenValue<float> {
public:
    void ObjectType() override;

protected:
    float Current() const override;
};

}  // namespace outpost
