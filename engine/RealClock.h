/*
 * Reads wall time from the system clock, which can jump when the machine's time is adjusted, and
 * elapsed time from the steady clock, counted from this object's construction.
 */
#pragma once

#include <chrono>

#include "engine/Clock.h"

namespace engine {

/// The machine's clocks.
class RealClock final : public Clock {
public:
    double UtcSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    double RealSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void Advance(double) override {}

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
