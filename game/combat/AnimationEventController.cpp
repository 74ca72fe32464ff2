/*
 * Forwards the animation event to the callbacks set in the scene. The registered method name is
 * what the event looks up, so both must change together.
 */
#include "game/combat/AnimationEventController.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<AnimationEventController>("outpost::AnimationEventController")
                              .Field("invokeOnAnimation", &AnimationEventController::invokeOnAnimation)
                              .Method("ThrowGrenade", &AnimationEventController::ThrowGrenade);
}  // namespace

void AnimationEventController::ThrowGrenade() { invokeOnAnimation.Invoke(); }

}  // namespace outpost
