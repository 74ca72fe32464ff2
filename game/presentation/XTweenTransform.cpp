/*
 * Captures two poses and writes their blend to the object. SetValue, SetStartValue and SetEndValue
 * fill start_ and end_ through Read, so one of them has to run before ChangeValue has real ends to
 * mix. ChangeValue blends the fields into value, and ObjectType applies them. The isRect and
 * hasCamera flags travel with each pose and decide which fields are written.
 */
#include "game/presentation/XTweenTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/TweenRegistration.h"
#include "game/presentation/XTweenValue.h"

namespace outpost {
namespace {
using T = XTweenTransform;
const auto registration = RegisterTween<T>("outpost::XTweenTransform")
                              .Field("from", &T::from)
                              .Field("to", &T::to)
                              .Field("type", &T::type);

// Normalised blend along the shorter way round.
engine::Quaternion Blend(engine::Quaternion a, engine::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation, so flipping b changes the path taken
    // and not the goal.
    const float sign = dot < 0 ? -1.0f : 1.0f;
    engine::Quaternion q{tween::Lerp(a.x, sign * b.x, t), tween::Lerp(a.y, sign * b.y, t), tween::Lerp(a.z, sign * b.z, t),
                         tween::Lerp(a.w, sign * b.w, t)};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Only degenerate input such as two zero quaternions gets here; returning b avoids dividing by
    // zero.
    if (length <= 0) return b;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
}  // namespace

T::Pose XTweenTransform::Read(const engine::GameObject& object, bool withCamera) {
    Pose pose;
    pose.position = object.transform().position();
    pose.rotation = object.transform().rotation();
    pose.scale = object.transform().localScale();
    // Without a RectTransform the flag stays false and the rectangle fields keep their defaults;
    // the camera block below works the same way.
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        pose.isRect = true;
        pose.anchoredPosition = rect->anchoredPosition;
        pose.size = rect->sizeDelta;
    }
    const auto* camera = withCamera ? object.GetComponent<engine::Camera>() : nullptr;
    if (camera) {
        pose.hasCamera = true;
        pose.backgroundColor = camera->backgroundColor;
        pose.fieldOfView = camera->fieldOfView;
        pose.nearClipPlane = camera->nearClipPlane;
        pose.farClipPlane = camera->farClipPlane;
    }
    return pose;
}

// A missing end stands for where the object is.
T::Pose XTweenTransform::PoseOf(const engine::Handle<engine::GameObject>& end) const {
    const engine::GameObject* object = end.get();
    return Read(object ? *object : gameObject(), withCamera());
}

// An empty handle yields the object's own pose, so with only `to` set the tween runs from here to
// there, and with neither set it holds still.
void XTweenTransform::SetValue() {
    value = Read(gameObject(), withCamera());
    start_ = PoseOf(from);
    end_ = PoseOf(to);
}

// The current pose replaces `from` as the start, while `to` is read afresh, so an end object that
// has moved since is picked up here.
void XTweenTransform::SetStartValue() {
    start_ = Read(gameObject(), withCamera());
    end_ = PoseOf(to);
}

void XTweenTransform::SetEndValue() {
    start_ = PoseOf(from);
    // Factor 1 is the end pose, where a backward pass begins, so the current pose goes there.
    end_ = Read(gameObject(), withCamera());
}

void XTweenTransform::ChangeValue(float factor) {
    // Curve results outside 0 to 1 are cut off, so an overshooting curve rests at an end instead
    // of passing it.
    const float t = std::clamp(factor, 0.0f, 1.0f);
    value.position = tween::Lerp(start_.position, end_.position, t);
    value.rotation = Blend(start_.rotation, end_.rotation, t);
    value.scale = tween::Lerp(start_.scale, end_.scale, t);
    value.isRect = start_.isRect && end_.isRect;
    value.anchoredPosition = tween::Lerp(start_.anchoredPosition, end_.anchoredPosition, t);
    value.size = tween::Lerp(start_.size, end_.size, t);
    // Both ends need a camera, as both needed a rectangle above: an end without one holds the
    // default field of view 60, and a start of 30 would drift toward it.
    value.hasCamera = start_.hasCamera && end_.hasCamera;
    value.backgroundColor = tween::Lerp(start_.backgroundColor, end_.backgroundColor, t);
    value.fieldOfView = tween::Lerp(start_.fieldOfView, end_.fieldOfView, t);
    value.nearClipPlane = tween::Lerp(start_.nearClipPlane, end_.nearClipPlane, t);
    value.farClipPlane = tween::Lerp(start_.farClipPlane, end_.farClipPlane, t);
    ObjectType();
}

void XTweenTransform::ObjectType() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect && value.isRect) {
        rect->anchoredPosition = value.anchoredPosition;
        rect->sizeDelta = value.size;
    } else {
        // World position is written only when the rectangle fields are not, so the two ways of
        // placing the object never compete.
        transform().SetPosition(value.position);
    }
    // Rotation is in world space but scale is local, matching what Read took.
    transform().SetRotation(value.rotation);
    transform().SetLocalScale(value.scale);
    if (!value.hasCamera) return;
    if (auto* camera = GetComponent<engine::Camera>()) {
        camera->backgroundColor = value.backgroundColor;
        camera->fieldOfView = value.fieldOfView;
        camera->nearClipPlane = value.nearClipPlane;
        camera->farClipPlane = value.farClipPlane;
    }
}

}  // namespace outpost
