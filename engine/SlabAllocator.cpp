#include "engine/SlabAllocator.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSharedSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSharedSlabs = false;
#else
constexpr bool kSharedSlabs = true;
#endif
#else
constexpr bool kSharedSlabs = true;
#endif

constexpr std::size_t Rounded(std::size_t size, std::size_t granule) {
    return ((size ? size : 1) + granule - 1) / granule * granule;
}

SlabAllocator& Shared() {
    // Never destroyed: objects held by other statics may be freed during exit.
    static auto* shared = new SlabAllocator;
    return *shared;
}

}  // namespace

SlabAllocator::~SlabAllocator() {
    for (void* slab : slabs_) ::operator delete(slab);
}

void* SlabAllocator::Allocate(std::size_t size) {
    size = Rounded(size, kGranule);
    if (size > kLargest) return ::operator new(size);
    SizeClass& sizeClass = classes_[size / kGranule];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    if (static_cast<std::size_t>(sizeClass.end - sizeClass.cursor) < size) {
        // Slabs stay until the allocator goes: a level's worth of objects is made again by the next level.
        auto* slab = static_cast<char*>(::operator new(kSlabBytes));
        slabs_.push_back(slab);
        sizeClass.cursor = slab;
        sizeClass.end = slab + kSlabBytes / size * size;
    }
    void* block = sizeClass.cursor;
    sizeClass.cursor += size;
    return block;
}

void SlabAllocator::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    size = Rounded(size, kGranule);
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& sizeClass = classes_[size / kGranule];
    sizeClass.free = new (block) FreeBlock{sizeClass.free};
}

void* SlabAllocator::AllocateShared(std::size_t size) {
    return kSharedSlabs ? Shared().Allocate(size) : ::operator new(size);
}

void SlabAllocator::FreeShared(void* block, [[maybe_unused]] std::size_t size) noexcept {
    if (kSharedSlabs) {
        Shared().Free(block, size);
    } else {
        ::operator delete(block);  // not the sized form: some compilers leave it out by default
    }
}

}  // namespace engine
