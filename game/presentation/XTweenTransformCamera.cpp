/*
 * Registers the camera kind of the transform tween with its document fields; the blending is
 * inherited, with camera settings switched on.
 */
#include "game/presentation/XTweenTransformCamera.h"

#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
using C = XTweenTransformCamera;
const auto registration = RegisterTween<C>("outpost::XTweenTransformCamera")
                              .Field("from", &C::from)
                              .Field("to", &C::to)
                              .Field("type", &C::type);
}  // namespace
}  // namespace outpost
