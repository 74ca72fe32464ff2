#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

/// Progress of one transfer as the worker last saw it. `shown` is false while a notice is on its
/// way to the main thread, so at most one per transfer waits at a time.
struct HttpProgress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::int64_t> total{-1};
    std::atomic<bool> shown{true};
};

}  // namespace platform
