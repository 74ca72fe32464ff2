/*
 * Passes the tweened value straight to the object's local scale, and reads it from there.
 */
#include "game/presentation/XTweenScaleTransform.h"

#include "engine/Transform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenScaleTransform>("outpost::XTweenScaleTransform");
}  // namespace

XTweenScaleTransform::XTweenScaleTransform() {
    // Ones instead of zeros, so an end left unset means normal size and does not shrink the object
    // to nothing.
    from = to = startValue = endValue = value = engine::Vector3::one();
}

engine::Vector3 XTweenScaleTransform::Current() const { return transform().localScale(); }

void XTweenScaleTransform::ObjectType() { transform().SetLocalScale(value); }

}  // namespace outpost
