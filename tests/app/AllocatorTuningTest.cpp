/*
 * Checks that the allocator tuning gives way to thresholds chosen in the environment, and that
 * with the tuning applied a large freed buffer stays in the heap. The first test runs PlanFor on
 * made-up environments through an injected lookup, so the real environment plays no part. The
 * second uses the real environment and changes the allocator of the whole test process through
 * Apply, then compares mallinfo2 snapshots taken around one allocation.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/AllocatorTuning.h"

namespace {

using outpost::AllocatorTuning;
using Plan = AllocatorTuning::Plan;

TEST(AllocatorTuning, LeavesAThresholdTheEnvironmentChoosesToIt) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        Plan plan;
    };
    // Plans are written {trim, mmap}; true means the environment leaves that threshold to the
    // tuning. So {false, true} expects the trim threshold to be left alone and the mapping
    // threshold to be tuned. The last rows pin down the parsing: a tunable's name must match in
    // full and stand before the "=", yet naming it without a value still counts as a choice.
    const Case cases[] = {
        {"nothing chosen", {}, {true, true}},
        {"trim by variable", {{"MALLOC_TRIM_THRESHOLD_", "1048576"}}, {false, true}},
        {"mapping by variable", {{"MALLOC_MMAP_THRESHOLD_", "1048576"}}, {true, false}},
        {"both by variable", {{"MALLOC_TRIM_THRESHOLD_", "1"}, {"MALLOC_MMAP_THRESHOLD_", "1"}}, {false, false}},
        {"an empty variable chooses nothing", {{"MALLOC_TRIM_THRESHOLD_", ""}}, {true, true}},
        {"trim by tunable", {{"GLIBC_TUNABLES", "glibc.malloc.trim_threshold=1048576"}}, {false, true}},
        {"mapping by tunable among others",
         {{"GLIBC_TUNABLES", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=1048576:glibc.malloc.tcache_count=0"}},
         {true, false}},
        {"both by tunable", {{"GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=1:glibc.malloc.trim_threshold=1"}}, {false, false}},
        {"other tunables only", {{"GLIBC_TUNABLES", "glibc.malloc.arena_max=2:glibc.malloc.top_pad=0"}}, {true, true}},
        {"a longer name is another tunable", {{"GLIBC_TUNABLES", "glibc.malloc.trim_threshold_x=1"}}, {true, true}},
        {"a tunable named in a value", {{"GLIBC_TUNABLES", "x=glibc.malloc.trim_threshold"}}, {true, true}},
        {"a tunable without a value", {{"GLIBC_TUNABLES", "glibc.malloc.mmap_threshold"}}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers like std::getenv, with null for an unset name. The returned pointer stays valid
        // because the case table outlives the call.
        const auto getenv = [&c](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        const Plan plan = AllocatorTuning::PlanFor(getenv);
        EXPECT_EQ(plan.trim, c.plan.trim);
        EXPECT_EQ(plan.mmap, c.plan.mmap);
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer build brings its own malloc, which mallinfo2 does not describe, so the heap figures
// below would mean nothing.
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// A frame's buffer of a few megabytes comes from the heap and stays there when freed, so the next
// frame's buffer finds its pages already in place.
TEST(AllocatorTuning, AFreedFrameBufferStaysInTheProcess) {
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
    const Plan plan = AllocatorTuning::PlanFor([](const char* name) { return std::getenv(name); });
    // Both thresholds must be ours: a low mapping threshold would break the hblks check, and a low
    // trim threshold the arena check.
    if (!plan.trim || !plan.mmap) GTEST_SKIP() << "the environment chooses the thresholds";
    ASSERT_TRUE(AllocatorTuning::Apply());
    // 8 << 20 is 8,388,608 bytes, far above glibc's default mapping threshold of 128 KiB, so an
    // untuned allocator would normally map this buffer on its own.
    constexpr std::size_t kBuffer = std::size_t{8} << 20;
    const struct mallinfo2 before = mallinfo2();
    void* buffer = std::malloc(kBuffer);
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer, 1, kBuffer);
    const struct mallinfo2 held = mallinfo2();
    // hblks counts separately mapped blocks; it would be one higher had the buffer not come from
    // the heap.
    EXPECT_EQ(held.hblks, before.hblks) << "mapped on its own, returned to the system when freed";
    std::free(buffer);
    const struct mallinfo2 after = mallinfo2();
    // arena is the heap's size in bytes, free parts included, so it shrinks if free hands memory
    // back to the system.
    EXPECT_EQ(after.arena, held.arena) << "the heap was trimmed";
    // fordblks is the total of free bytes held by the allocator, so it must cover at least the 8
    // MiB just released.
    EXPECT_GE(after.fordblks, kBuffer) << "the freed buffer is not kept for reuse";
}

}  // namespace
