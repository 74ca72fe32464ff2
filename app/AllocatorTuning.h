#pragma once

#include <cstddef>
#include <functional>

namespace outpost {

/// Keeps memory the process frees for its next use instead of handing it back to the system at
/// once. The software renderer frees and allocates buffers of megabytes on every draw call; with
/// the C library's defaults the freed pages go back to the system, and touching them again costs
/// a page fault per page, hundreds to thousands a frame. With 16 MiB / 8 MiB most of them remained;
/// with the values below they are gone and peak memory did not grow.
class AllocatorTuning {
public:
    /// Free memory at the top of the heap goes back to the system only beyond this much. Twice
    /// the mapping threshold (the ratio the C library keeps when it adjusts both itself), so
    /// freeing the largest block served from the heap never shrinks the heap.
    static constexpr std::size_t kTrimThreshold = std::size_t{64} << 20;
    /// Blocks of at least this size get a mapping of their own, returned as soon as they are
    /// freed. 32 MiB is the most the C library allows on 64-bit systems: every buffer the renderer
    /// makes for a frame (a 1280 × 720 colour buffer is 3.5 MiB) comes from the heap. A fixed
    /// value also stops the library from moving the threshold by itself as blocks come and go.
    static constexpr std::size_t kMmapThreshold = std::size_t{32} << 20;

    /// Which thresholds to set.
    struct Plan {
        bool trim = true;
        bool mmap = true;
    };
    using GetEnv = std::function<const char*(const char*)>;

    /// A threshold the environment already chooses (`GLIBC_TUNABLES`, `MALLOC_TRIM_THRESHOLD_`,
    /// `MALLOC_MMAP_THRESHOLD_`) is left to that choice, so it can still be measured and tuned.
    static Plan PlanFor(const GetEnv& getenv);
    /// Sets the thresholds `PlanFor` picks in this process's environment. Call it first in `main`,
    /// before any thread starts and before the first large allocation. False when the C library
    /// refused one (or its allocator is not in use, as under a sanitizer).
    static bool Apply();
};

}  // namespace outpost
