#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace outpost {

/// The F1 panel over the game: frame times, counts of what the scenes hold and what the last
/// frame drew, and the scene tree with each component's scene-set fields read live.
class DeveloperOverlay {
public:
    DeveloperOverlay(SDL_Window* window, void* glContext);
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    /// True when the overlay takes the event (F1 itself, or the pointer or keys while it is
    /// shown and under the pointer).
    bool Handle(const SDL_Event& event);
    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void RecordFrame(double seconds, int drawCalls);
    /// Draws over the current frame when shown.
    void Draw(engine::Engine& engine);

private:
    void DrawCounts(engine::Engine& engine);
    void DrawTree(engine::GameObject& object);

    bool visible_ = false;
    std::array<float, 240> frameMs_{};
    std::size_t next_ = 0;
    int drawCalls_ = 0;
};

}  // namespace outpost
