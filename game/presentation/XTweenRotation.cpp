/*
 * Turns the object by its local rotation, converting between three angles and a quaternion in both
 * directions.
 */
#include "game/presentation/XTweenRotation.h"

#include "engine/Transform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenRotation>("outpost::XTweenRotation");
}  // namespace

engine::Vector3 XTweenRotation::Current() const {
    return transform().localRotation().eulerAngles();
}

void XTweenRotation::ObjectType() {
    // Built from separate angles, so going from 0 to 360 passes through a full turn.
    transform().SetLocalRotation(engine::Quaternion::Euler(value.x, value.y, value.z));
}

}  // namespace outpost
