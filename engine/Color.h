#pragma once

namespace engine {

/// A colour with straight alpha, each channel in 0..1; opaque white by default.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color&) const = default;
};

}  // namespace engine
