#pragma once

#include "game/presentation/XTweener.h"

namespace outpost {

/// The tween of an object's transparency (the missions' zone markers use it).
class XTweenAlpha : public XTweener {
public:
    bool includeChildren = true;
};

}  // namespace outpost
