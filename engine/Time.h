#pragma once

#include <cstdint>

namespace engine {

/// What `Time` reports; owned by the engine.
struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedAccumulator = 0;
    double timeScale = 1;
    std::uint64_t frameCount = 0;
};

/// The running frame's time, read through the current engine.
class Time {
public:
    static float deltaTime() { return static_cast<float>(current_->deltaTime); }
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);

private:
    friend class Engine;
    // The current engine's, set while it lives: deltaTime is read by every moving thing every frame.
    static inline TimeState* current_ = nullptr;
};

}  // namespace engine
