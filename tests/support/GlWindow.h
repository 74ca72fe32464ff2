#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace outpost::testing {

/// A hidden window with a current OpenGL 3.3 core context of `width` × `height` pixels, for
/// tests that draw; needs a display (see `RanUnderXvfb`). `ok()` says whether it could be made.
class GlWindow {
public:
    GlWindow(int width, int height);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The RGBA colour at (x, y) of what has been drawn, (0, 0) at the bottom left.
    std::vector<std::uint8_t> PixelAt(int x, int y) const;

private:
    int width_, height_;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace outpost::testing
