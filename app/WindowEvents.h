#pragma once

#include <SDL.h>

namespace outpost {

/// What a window event means for the game loop.
class WindowEvents {
public:
    enum class Action { None, Quit, Pause, Resume, Resize };

    /// `minimized` is whether the game is paused for a minimised window now: a second minimise
    /// or a restore of a window that was never minimised changes nothing.
    static Action Classify(const SDL_Event& event, bool minimized);
};

}  // namespace outpost
