#pragma once

#include <cstdint>
#include <random>

#include "engine/Vector3.h"

namespace engine {

/// The one seedable random source. Distributions are our own, so a seed replays the same
/// numbers on every standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    /// Uniform in [0, 1).
    float value() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [min, max].
    float Range(float min, float max) { return min + (max - min) * value(); }
    /// Uniform in [min, max); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
    }
    /// Uniform inside the sphere of radius 1.
    Vector3 insideUnitSphere() {
        for (;;) {
            Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.sqrMagnitude() <= 1.0f) return p;
        }
    }
    Vector3 onUnitSphere() {
        for (;;) {
            Vector3 p = insideUnitSphere();
            if (p.sqrMagnitude() > 1e-6f) return p.normalized();
        }
    }

private:
    std::mt19937 engine_;
};

/// Static access to the engine's random source.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static Vector3 insideUnitSphere();
};

}  // namespace engine
