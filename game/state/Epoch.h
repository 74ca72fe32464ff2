#pragma once

#include <cstdint>

namespace outpost {

/// Whole seconds since 2021-01-01 00:00:00 UTC, on the engine's clock.
class Epoch {
public:
    static constexpr double kOriginUnixSeconds = 1609459200.0;

    static std::int32_t Current();
    static std::int32_t SecondsElapsed(std::int32_t t1);
    static std::int32_t SecondsElapsed(std::int32_t t1, std::int32_t t2);
    /// The conversion itself, for a given Unix time in seconds.
    static std::int32_t FromUnixSeconds(double unixSeconds);
};

}  // namespace outpost
