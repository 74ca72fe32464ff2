#pragma once

namespace engine {

/// Source of wall-clock and monotonic time: real in the app, manual in tests and headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since 1970-01-01 00:00:00 UTC.
    virtual double UtcSeconds() const = 0;
    /// Monotonic seconds since the clock was made.
    virtual double RealSeconds() const = 0;
    /// The engine calls this once per frame with the frame's unscaled delta.
    virtual void Advance(double dt) = 0;
};

}  // namespace engine
