/*
 * Moves the object along chosen axes in local or world space. SetValue records the world position
 * and prepares both ends; SetStartValue and SetEndValue put the present position at one end and
 * rebuild the other. ObjectType reads the axes that are not animated from the object at each step,
 * so other code can keep moving it along them.
 */
#include "game/presentation/XTweenPositionTransform.h"

#include "engine/Transform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
using P = XTweenPositionTransform;
const auto registration = RegisterValueTween<P>("outpost::XTweenPositionTransform")
                              .Field("isLocal", &P::isLocal)
                              .Field("checkX", &P::checkX)
                              .Field("checkY", &P::checkY)
                              .Field("checkZ", &P::checkZ)
                              .Field("relativeToObject", &P::relativeToObject);
}  // namespace

engine::Vector3 XTweenPositionTransform::Current() const {
    return isLocal ? transform().localPosition() : transform().position();
}

// With checkY off, the target (1, 2, 3) and the rest (7, 8, 9) give (1, 8, 3).
engine::Vector3 XTweenPositionTransform::OnAxes(engine::Vector3 target, engine::Vector3 rest) const {
    return {checkX ? target.x : rest.x, checkY ? target.y : rest.y, checkZ ? target.z : rest.z};
}

void XTweenPositionTransform::SetValue() {
    capturedPosition = transform().position();
    value = Current();
    if (relativeToObject) {
        const engine::Vector3 local = transform().localPosition();
        startValue = OnAxes(from, local) + capturedPosition;
        endValue = OnAxes(to, local) + capturedPosition;
    } else {
        startValue = OnAxes(from, capturedPosition);
        endValue = OnAxes(to, capturedPosition);
    }
}

void XTweenPositionTransform::SetStartValue() {
    const engine::Vector3 now = Current();
    startValue = now;
    // A relative end is measured from the last capture, not from the present position, so SetValue
    // must have run before. With x captured at 10 and to at 5, the end is 15 even if the object
    // now stands at 12.
    endValue = OnAxes(relativeToObject ? to + capturedPosition : to, now);
}

void XTweenPositionTransform::SetEndValue() {
    const engine::Vector3 now = Current();
    // The mirror case: the present position becomes the end, and the start is rebuilt from the
    // same capture.
    startValue = OnAxes(relativeToObject ? from + capturedPosition : from, now);
    endValue = now;
}

void XTweenPositionTransform::ObjectType() {
    const engine::Vector3 placed = OnAxes(value, Current());
    if (isLocal)
        transform().SetLocalPosition(placed);
    else
        transform().SetPosition(placed);
}

}  // namespace outpost
