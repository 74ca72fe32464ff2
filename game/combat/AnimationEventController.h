#pragma once

#include "engine/Callbacks.h"
#include "engine/Component.h"

namespace outpost {

/// Turns the grenade-throw animation's event into the calls set in the scene. The animator on
/// this object reaches `ThrowGrenade` by the event's name.
class AnimationEventController : public engine::Component {
public:
    engine::Callbacks invokeOnAnimation;

    void ThrowGrenade();
};

}  // namespace outpost
