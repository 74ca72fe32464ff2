#pragma once

#include <SDL.h>

#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class InputState;
}

namespace outpost {

/// Turns SDL keyboard and mouse events into the engine's stick and keys and the UI's pointer:
/// arrows or WASD, or a left-button drag that starts off the UI, deflect the stick; Space is
/// held while the stick is deflected, as the touch stick does.
class InputMapper {
public:
    /// `drawableScale` turns window points into drawable pixels.
    void Handle(const SDL_Event& event, engine::Vector2 screenSize, float drawableScale);
    /// Sets the axes and Space for the coming frame.
    void Apply(engine::InputState& input) const;

private:
    engine::Vector2 ToScreen(int x, int y, engine::Vector2 screenSize, float drawableScale) const;

    engine::EventSystem ui_;
    bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
    bool dragging_ = false;
    engine::Vector2 dragStart_, drag_;
};

}  // namespace outpost
