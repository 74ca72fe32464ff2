/*
 * Reads and writes the object's local scale directly, so the tweened value replaces the scale it
 * had instead of multiplying it.
 */
#include "game/presentation/XTweenScale.h"

#include "engine/Transform.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenScale>("outpost::XTweenScale");
}  // namespace

engine::Vector3 XTweenScale::Current() const {
    return transform().localScale();
}

void XTweenScale::ObjectType() {
    transform().SetLocalScale(value);
}

}  // namespace outpost
