#pragma once

#include "engine/Callbacks.h"
#include "engine/Component.h"

namespace outpost {

/// Runs `eventToInvoke` (calls set in the scene) every time the component is enabled, the first
/// time included.
class OnEnableInvoke : public engine::Component {
public:
    engine::Callbacks eventToInvoke;

    void OnEnable() override { eventToInvoke.Invoke(); }
};

}  // namespace outpost
