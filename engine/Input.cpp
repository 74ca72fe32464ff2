/*
 * Stores axis values and turns key changes into per-frame press and release sets. The static Input
 * calls forward to the current engine's InputState, so they need an engine.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void InputState::SetAxis(std::string_view name, float value) {
    axes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

float InputState::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputState::SetKey(KeyCode key, bool held) {
    if (held) {
        // Only a change of state counts: setting a held key as held again adds no press, so
        // GetKeyDown is not repeated in later frames.
        if (held_.insert(key).second) pressed_.insert(key);
    } else {
        if (held_.erase(key) > 0) released_.insert(key);
    }
}

namespace {
InputState& state() { return Engine::Current()->input(); }
}  // namespace

float Input::GetAxis(std::string_view name) { return state().GetAxis(name); }
bool Input::GetKey(KeyCode key) { return state().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
void Input::SetAxis(std::string_view name, float value) { state().SetAxis(name, value); }
void Input::SetKey(KeyCode key, bool held) { state().SetKey(key, held); }

}  // namespace engine
