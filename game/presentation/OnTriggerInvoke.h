#pragma once

#include <string>
#include <vector>

#include "engine/Callbacks.h"
#include "engine/Component.h"

namespace outpost {

/// Relays the trigger of its object to calls set in the scene: an entering or leaving object
/// that carries any of `tagsToCheck` runs `eventToInvokeOnEnter` or `eventToInvokeOnExit` once.
/// A mission zone binds them to its mission's MissionEntered and MissionExited.
class OnTriggerInvoke : public engine::Component {
public:
    // Set in the scene.
    std::vector<std::string> tagsToCheck;
    engine::Callbacks eventToInvokeOnEnter;
    engine::Callbacks eventToInvokeOnExit;

    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

private:
    bool Matches(const engine::GameObject& other) const;
};

}  // namespace outpost
