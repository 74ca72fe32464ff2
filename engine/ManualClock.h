#pragma once

#include "engine/Clock.h"

namespace engine {

/// A clock that moves only when the engine ticks it (or a test sets it).
class ManualClock final : public Clock {
public:
    explicit ManualClock(double utcStartSeconds) : utc_(utcStartSeconds) {}

    double UtcSeconds() const override { return utc_; }
    double RealSeconds() const override { return real_; }
    void Advance(double dt) override {
        utc_ += dt;
        real_ += dt;
    }
    /// Jumps wall-clock time only (the player was away); frame time is untouched.
    void SetUtcSeconds(double utc) { utc_ = utc; }

private:
    double utc_;
    double real_ = 0;
};

}  // namespace engine
