#pragma once

#include "game/presentation/XTweenTransform.h"

namespace outpost {

/// As XTweenTransform, plus the camera's background colour, field of view and clip planes,
/// taken from the cameras on the two ends (camera moves between set shots).
class XTweenTransformCamera : public XTweenTransform {
protected:
    bool withCamera() const override { return true; }
};

}  // namespace outpost
