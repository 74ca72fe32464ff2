/*
 * Turns the object in local or world space. Both reading and writing consult isLocal at each call,
 * so the two stay in the same space.
 */
#include "game/presentation/XTweenRotationTransform.h"

#include "engine/Transform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenRotationTransform>("outpost::XTweenRotationTransform")
                              .Field("isLocal", &XTweenRotationTransform::isLocal);
}  // namespace

engine::Vector3 XTweenRotationTransform::Current() const {
    // A quaternion does not keep whole turns, so an object set to 370 degrees reads the same as
    // one set to 10.
    return (isLocal ? transform().localRotation() : transform().rotation()).eulerAngles();
}

void XTweenRotationTransform::ObjectType() {
    const engine::Quaternion turn = engine::Quaternion::Euler(value.x, value.y, value.z);
    if (isLocal)
        transform().SetLocalRotation(turn);
    else
        transform().SetRotation(turn);
}

}  // namespace outpost
