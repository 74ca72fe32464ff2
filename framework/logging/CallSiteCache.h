#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Talvik::FilteredLogger {

/// What the logger decided for one calling function under one configuration generation:
/// per output configuration and severity bit, the lowest priority that passes.
struct SiteDecision {
    static constexpr std::uint64_t Never = std::uint64_t{1} << 32;

    std::uint64_t generation = 0;
    std::array<std::uint64_t, 3> anyOutput{Never, Never, Never};
    std::vector<std::array<std::uint64_t, 3>> perOutput;
};

/// A calling function: its categories, derived once, and its latest decision.
struct CallSite {
    std::vector<std::string> categories;
    std::atomic<const SiteDecision*> decision{nullptr};
};

/// Lock-free lookup of call sites by the address of their function-name text; inserts and
/// decision updates take a mutex. Sites and replaced decisions live as long as the cache, so a
/// reader never sees freed memory. Returns null when the table is full (callers go uncached).
class CallSiteCache {
public:
    CallSiteCache();
    ~CallSiteCache();
    CallSiteCache(const CallSiteCache&) = delete;
    CallSiteCache& operator=(const CallSiteCache&) = delete;

    CallSite* Find(const char* functionName) const {
        for (std::size_t i = Hash(functionName), n = 0; n < kCapacity; i = (i + 1) & (kCapacity - 1), ++n) {
            const char* key = slots_[i].key.load(std::memory_order_acquire);
            if (key == functionName) return slots_[i].site;
            if (key == nullptr) return nullptr;
        }
        return nullptr;
    }
    CallSite* FindOrAdd(const char* functionName);
    /// Publishes a new decision for `site`, keeping the replaced one alive.
    const SiteDecision& Publish(CallSite& site, SiteDecision decision);

private:
    static constexpr std::size_t kCapacity = 4096;  // power of two
    struct Slot {
        std::atomic<const char*> key{nullptr};
        CallSite* site = nullptr;
    };

    static std::size_t Hash(const char* p) {
        auto v = reinterpret_cast<std::uintptr_t>(p);
        return static_cast<std::size_t>((v ^ (v >> 17)) * 0x9E3779B97F4A7C15ull >> 40) & (kCapacity - 1);
    }

    std::unique_ptr<Slot[]> slots_;
    std::vector<std::unique_ptr<CallSite>> sites_;
    std::vector<std::unique_ptr<SiteDecision>> decisions_;
    std::size_t used_ = 0;
    std::mutex mutex_;
};

}  // namespace Talvik::FilteredLogger
