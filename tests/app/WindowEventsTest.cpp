/*
 * Checks how WindowEvents::Classify turns one SDL event, together with whether the window is
 * already minimised, into an action. The events are made by hand and passed straight in, so no
 * window is needed.
 */
#include <gtest/gtest.h>

#include "app/WindowEvents.h"

namespace {

using outpost::WindowEvents;
using Action = WindowEvents::Action;

SDL_Event Window(SDL_WindowEventID what) {
    // SDL_Event is a union; clearing it first keeps the fields not set here from holding stray
    // values.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

TEST(WindowEvents, EscapeOrClosingQuitsAndMinimisingPausesOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Case {
        const char* what;
        SDL_Event event;
        bool minimized;
        Action action;
    };
    // The flag decides between rows with the same event: minimising pauses only when it is false,
    // and restoring or showing resumes only when it is true. Escape quits either way.
    const Case cases[] = {
        {"window closed", quit, false, Action::Quit},
        {"close button", Window(SDL_WINDOWEVENT_CLOSE), false, Action::Quit},
        {"Escape", Key(SDLK_ESCAPE), false, Action::Quit},
        {"Escape while minimised", Key(SDLK_ESCAPE), true, Action::Quit},
        {"another key", Key(SDLK_F1), false, Action::None},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), false, Action::Pause},
        {"minimised again", Window(SDL_WINDOWEVENT_MINIMIZED), true, Action::None},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), true, Action::Resume},
        {"shown after minimising", Window(SDL_WINDOWEVENT_SHOWN), true, Action::Resume},
        {"restored, never minimised", Window(SDL_WINDOWEVENT_RESTORED), false, Action::None},
        {"resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), false, Action::Resize},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), false, Action::None},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowEvents::Classify(c.event, c.minimized), c.action) << c.what;
}

}  // namespace
