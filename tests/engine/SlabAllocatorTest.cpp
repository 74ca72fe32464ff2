/*
 * Checks how SlabAllocator places and reuses blocks: blocks of one size lie side by side, freed
 * blocks come back last in, first out, and sizes above kLargest still get usable memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/SlabAllocator.h"

namespace {

using engine::SlabAllocator;

std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabAllocator, BlocksOfOneSizeFollowEachOtherWhateverIsMadeBetween) {
    struct Case {
        std::size_t size;
        std::size_t stride;
    };
    // The expected stride is the size rounded up to a multiple of 8: 57 becomes 64 and 1 becomes
    // 8, while 56 and 200 stay as they are.
    for (Case c : {Case{56, 56}, Case{57, 64}, Case{1, 8}, Case{200, 200}}) {
        SCOPED_TRACE(c.size);
        SlabAllocator slabs;
        std::vector<void*> blocks;
        for (int i = 0; i < 100; ++i) {
            blocks.push_back(slabs.Allocate(c.size));
            slabs.Allocate(c.size + 64);  // another type's blocks come from elsewhere
        }
        for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(Address(blocks[i]) - Address(blocks[i - 1]), c.stride);
    }
}

TEST(SlabAllocator, AFreedBlockIsReusedFirstAndOthersKeepTheirContents) {
    SlabAllocator slabs;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 5000; ++i) {  // several slabs' worth
        auto* block = static_cast<unsigned char*>(slabs.Allocate(48));
        // Stamps the block with its index modulo 256 (300 gives 44), so that an overlap with
        // another block shows up in the check below.
        std::memset(block, i & 0xff, 48);
        blocks.push_back(block);
    }
    slabs.Free(blocks[10], 48);
    slabs.Free(blocks[20], 48);
    EXPECT_EQ(slabs.Allocate(48), blocks[20]);
    EXPECT_EQ(slabs.Allocate(48), blocks[10]);
    for (int i = 0; i < 5000; ++i) {
        // These two were freed and handed out again, so their old bytes are not promised.
        if (i == 10 || i == 20) continue;
        ASSERT_EQ(blocks[static_cast<std::size_t>(i)][47], i & 0xff) << i;
    }
}

TEST(SlabAllocator, SizesOfSixteenAreAlignedToSixteenAndLargeOnesComeFromTheHeap) {
    SlabAllocator slabs;
    // Comes first to check that an 8-byte block doesn't push the 48-byte ones off their 16-byte
    // boundary.
    slabs.Allocate(8);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Address(slabs.Allocate(48)) % 16, 0u);
    void* large = slabs.Allocate(SlabAllocator::kLargest + 1);
    ASSERT_NE(large, nullptr);
    std::memset(large, 1, SlabAllocator::kLargest + 1);
    slabs.Free(large, SlabAllocator::kLargest + 1);  // ASan checks it was the heap's
}

}  // namespace
