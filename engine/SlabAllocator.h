#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

/// Where objects and components live: blocks of one size are cut from large slabs, so the objects
/// of one type sit next to each other in the order they were made and the frame's walks read
/// memory forwards. Addresses never move; freed blocks are reused, most recent first.
/// Not thread-safe: the shared one serves the main thread, like the objects it holds.
class SlabAllocator {
public:
    /// Blocks up to this size come from slabs; larger ones from the heap.
    static constexpr std::size_t kLargest = 1024;

    SlabAllocator() = default;
    /// Frees every slab: only once no block is in use.
    ~SlabAllocator();
    SlabAllocator(const SlabAllocator&) = delete;
    SlabAllocator& operator=(const SlabAllocator&) = delete;

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size) noexcept;

    /// The shared allocator's blocks. Under AddressSanitizer each is its own heap allocation, so
    /// a use after destruction is still caught.
    static void* AllocateShared(std::size_t size);
    static void FreeShared(void* block, std::size_t size) noexcept;

private:
    // Blocks keep their size to the next 8 bytes, so there is no padding between them. A type
    // aligned to 16 has a size that is a multiple of 16, so its blocks are aligned too.
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* cursor = nullptr;  // the unused rest of the newest slab
        char* end = nullptr;
    };

    std::array<SizeClass, kLargest / kGranule + 1> classes_{};
    std::vector<void*> slabs_;
};

/// Gives a class (and the classes derived from it) its blocks from the shared slab allocator.
#define OUTPOST_SLAB_ALLOCATED                                                                          \
    static void* operator new(std::size_t size) { return ::engine::SlabAllocator::AllocateShared(size); } \
    static void operator delete(void* block, std::size_t size) noexcept {                                \
        ::engine::SlabAllocator::FreeShared(block, size);                                                \
    }                                                                                                    \
    static void* operator new(std::size_t size, std::align_val_t align) {                               \
        return ::operator new(size, align);                                                              \
    }                                                                                                    \
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {            \
        ::operator delete(block, align);                                                                 \
    }

}  // namespace engine
