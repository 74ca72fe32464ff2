/*
 * Turns SDL events into held state, then copies that state into the engine once a frame. Handle
 * updates the key flags and the drag, or passes the pointer on to the UI; Apply only reads what
 * Handle left behind, so it works in frames without events too. PointerDown's answer decides at
 * the press whether the UI or the stick owns the pointer until release.
 */
#include "app/InputMapper.h"

#include <algorithm>

#include "engine/Input.h"

namespace outpost {
namespace {
// A drag of this many points deflects the stick fully.
constexpr float kStickRadius = 80;
}  // namespace

// At a scale of 2 and a drawable 1440 pixels high, window point (10, 20) becomes (20, 1400).
engine::Vector2 InputMapper::ToScreen(int x, int y, engine::Vector2 screenSize, float drawableScale) const {
    // SDL counts from the top; the UI from the bottom.
    return {static_cast<float>(x) * drawableScale, screenSize.y - static_cast<float>(y) * drawableScale};
}

void InputMapper::Handle(const SDL_Event& event, engine::Vector2 screenSize, float drawableScale) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: keyLeft_ = down; break;
                case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: keyRight_ = down; break;
                case SDL_SCANCODE_UP: case SDL_SCANCODE_W: keyUp_ = down; break;
                case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: keyDown_ = down; break;
                default: break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            {
                const engine::Vector2 p = ToScreen(event.button.x, event.button.y, screenSize, drawableScale);
                if (!ui_.PointerDown(p, screenSize)) {
                    dragging_ = true;
                    // Kept in window points, not pixels, so a full deflection takes the same hand
                    // movement on a high-DPI screen.
                    dragStart_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
                    drag_ = {};
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (dragging_) {
                drag_ = engine::Vector2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)} - dragStart_;
            } else if (ui_.pointerCaptured()) {
                ui_.PointerMove(ToScreen(event.motion.x, event.motion.y, screenSize, drawableScale), screenSize);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (dragging_) {
                dragging_ = false;
                drag_ = {};
            } else {
                ui_.PointerUp(ToScreen(event.button.x, event.button.y, screenSize, drawableScale), screenSize);
            }
            break;
        default: break;
    }
}

void InputMapper::Apply(engine::InputState& input) const {
    // Opposite keys held together cancel out to 0.
    float x = static_cast<float>(keyRight_) - static_cast<float>(keyLeft_);
    float y = static_cast<float>(keyUp_) - static_cast<float>(keyDown_);
    // A drag replaces the keys altogether, even while it has not moved yet.
    if (dragging_) {
        x = std::clamp(drag_.x / kStickRadius, -1.0f, 1.0f);
        // SDL's y grows downwards, hence the minus: 40 points up gives drag_.y = -40 and y = 0.5.
        y = std::clamp(-drag_.y / kStickRadius, -1.0f, 1.0f);
    }
    input.SetAxis("Horizontal", x);
    input.SetAxis("Vertical", y);
    input.SetKey(engine::KeyCode::Space, x != 0 || y != 0);
}

}  // namespace outpost
