#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The width of the UI element (its size beyond the anchored area).
class XTweenWidth : public XTweenValue<float> {
public:
    void ObjectType() override;

protected:
    float Current() const override;
};

}  // namespace outpost
