#pragma once

namespace engine {

/// The size of what a frame is drawn into, in device pixels. The app sets it from the window's
/// drawable (so high-DPI screens report their real pixels); tests set it directly.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Device pixels per window point (2 on a typical high-DPI screen).
    static float dpiScale() { return dpiScale_; }
    /// Fraction of the pixels a camera renders at, to trade sharpness for speed; 1 by default.
    static float renderScale() { return renderScale_; }

    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpiScale(float scale) { dpiScale_ = scale > 0 ? scale : 1; }
    static void SetRenderScale(float scale) { renderScale_ = scale > 0 && scale <= 1 ? scale : 1; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpiScale_ = 1;
    static inline float renderScale_ = 1;
};

}  // namespace engine
