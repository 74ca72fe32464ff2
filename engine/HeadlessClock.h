#pragma once

#include <chrono>

#include "engine/Clock.h"

namespace engine {

/// Frame time moves only when the engine ticks, as on the manual clock, but wall-clock time is
/// the machine's: a headless run goes faster than real time, while saved time stamps stay
/// comparable between runs.
class HeadlessClock final : public Clock {
public:
    double UtcSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    double RealSeconds() const override { return real_; }
    void Advance(double dt) override { real_ += dt; }

private:
    double real_ = 0;
};

}  // namespace engine
