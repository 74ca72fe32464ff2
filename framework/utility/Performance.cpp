/*
 * Times keyed stretches of work and logs the result. A start call stores a tick count under its
 * key in one process-wide map; the matching end call computes the difference and erases the entry,
 * so the key can be used again. A mutex guards the map, and both calls release it before logging.
 */
#include "framework/utility/Performance.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

#include "framework/logging/Log.h"

namespace Talvik::Diagnostics {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::int64_t, std::less<>> RegisteredExecutions;  // key -> start in ticks
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// A monotonic clock, so a wall-clock adjustment cannot give negative or inflated timings.
std::int64_t NowTicks() {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Performance::StartExecution(const std::string& key) {
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    if (!r.RegisteredExecutions.try_emplace(key, NowTicks()).second) {
        lock.unlock();
        Log::InfoFormat("The key {0} already is measured. ignoring", key);
    }
}

void Performance::EndExecution(const std::string& key) {
    // Read before locking, so time spent waiting for the mutex is not counted in the measurement.
    const std::int64_t now = NowTicks();
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    auto found = r.RegisteredExecutions.find(key);
    if (found == r.RegisteredExecutions.end()) {
        lock.unlock();
        Log::InfoFormat("The key {0} already not being currently measured. ignoring", key);
        return;
    }
    // 25,000,000 ticks divided by 10,000,000 give 2.5 seconds, reported below as about 150 frames.
    const double seconds = static_cast<double>(now - found->second) / Ticks::period::den;
    r.RegisteredExecutions.erase(found);
    lock.unlock();
    const auto frames = static_cast<float>(seconds / (1.0 / 60.0));
    Log::InfoFormat("Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames", key, seconds, frames);
}

}  // namespace Talvik::Diagnostics
