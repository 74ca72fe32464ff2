/*
 * Reads and writes the field of view of the object's camera, looked up at each call; without a
 * camera it reads its own value and writes nothing.
 */
#include "game/presentation/XTweenFOV.h"

#include "engine/rendering/Camera.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenFOV>("outpost::XTweenFOV");
}  // namespace

float XTweenFOV::Current() const {
    const auto* camera = GetComponent<engine::Camera>();
    return camera ? camera->fieldOfView : value;
}

void XTweenFOV::ObjectType() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = value;
}

}  // namespace outpost
