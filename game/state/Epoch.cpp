/*
 * Turns clock readings into whole seconds from a fixed origin and measures the gap between two
 * such stamps.
 */
#include "game/state/Epoch.h"

#include <chrono>
#include <cstdlib>

#include "engine/Engine.h"

namespace outpost {

std::int32_t Epoch::FromUnixSeconds(double unixSeconds) {
    // Truncation toward zero, as the stored stamps were always made.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(unixSeconds - kOriginUnixSeconds));
}

std::int32_t Epoch::Current() {
    if (auto* engine = engine::Engine::Current()) return FromUnixSeconds(engine->clock().UtcSeconds());
    using namespace std::chrono;
    // With no current engine, the system clock supplies the time instead.
    return FromUnixSeconds(duration<double>(system_clock::now().time_since_epoch()).count());
}

std::int32_t Epoch::SecondsElapsed(std::int32_t t1) { return SecondsElapsed(Current(), t1); }

std::int32_t Epoch::SecondsElapsed(std::int32_t t1, std::int32_t t2) {
    // Widening first keeps the subtraction from overflowing, and the absolute value makes argument
    // order irrelevant: 100 and 160 give 60 either way.
    return static_cast<std::int32_t>(std::llabs(static_cast<long long>(t1) - t2));
}

}  // namespace outpost
