/*
 * Sorts one SDL event into an action for the game loop; only minimise and restore events depend on
 * the current pause state.
 */
#include "app/WindowEvents.h"

namespace outpost {

WindowEvents::Action WindowEvents::Classify(const SDL_Event& event, bool minimized) {
    if (event.type == SDL_QUIT) return Action::Quit;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return Action::Quit;
    if (event.type != SDL_WINDOWEVENT) return Action::None;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
        case SDL_WINDOWEVENT_MINIMIZED: return minimized ? Action::None : Action::Pause;
        case SDL_WINDOWEVENT_RESTORED:
        // Once the caller has cleared its flag on the first of these, the second gives None.
        case SDL_WINDOWEVENT_SHOWN: return minimized ? Action::Resume : Action::None;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Action::Resize;
        default: return Action::None;
    }
}

}  // namespace outpost
