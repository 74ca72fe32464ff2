/*
 * Stores up to one component inline and two or more in a slab block, with `size_` alone telling
 * which union member is live. Add moves the items to a larger block when full, Take closes the gap
 * and returns to inline storage when one is left, and Clear always ends empty and inline.
 */
#include "engine/ComponentArray.h"

#include <cassert>
#include <limits>
#include <new>
#include <utility>

#include "engine/Component.h"
#include "engine/SlabAllocator.h"

namespace engine {
namespace {

// A block: one word holding its capacity, then that many owning pointers.
std::size_t BlockBytes(std::uint32_t capacity) { return (std::size_t{capacity} + 1) * sizeof(ComponentArray::Owned); }

// The capacity word sits directly before the first item.
std::size_t* BlockOf(ComponentArray::Owned* items) { return reinterpret_cast<std::size_t*>(items) - 1; }

}  // namespace

std::uint32_t ComponentArray::capacity() const {
    return isInline() ? 1 : static_cast<std::uint32_t>(*BlockOf(many_));
}

void ComponentArray::Add(Owned component) {
    assert(size_ < std::numeric_limits<std::uint16_t>::max() && "too many components on one object");
    // Capacity goes from 1 to 4, then doubles: 8, 16 and so on.
    if (size_ == capacity()) MoveTo(size_ < kFirstBlock ? kFirstBlock : size_ * 2);
    // The size changes last: it says which member of the union holds the items.
    if (size_ == 0) {
        // `one_` is a live null pointer while the array is empty, so it is assigned; block slots
        // past the end are raw memory and need placement new.
        one_ = std::move(component);
    } else {
        new (many_ + size_) Owned(std::move(component));
    }
    size_ += 1;
}

void ComponentArray::MoveTo(std::uint32_t capacity) {
    auto* block = static_cast<std::size_t*>(SlabAllocator::AllocateShared(BlockBytes(capacity)));
    *block = capacity;
    auto* items = reinterpret_cast<Owned*>(block + 1);
    Owned* from = this->items();
    for (std::uint16_t i = 0; i < size_; ++i) {
        new (items + i) Owned(std::move(from[i]));
        from[i].~Owned();
    }
    // `size_` has not changed yet, so this still describes the old storage: growing from one item
    // leaves no block to free.
    if (!isInline()) FreeBlock();
    many_ = items;  // only ever from one component or more: `one_` was destroyed above
}

ComponentArray::Owned ComponentArray::Take(const Component& component) {
    Owned* items = this->items();
    std::uint16_t i = 0;
    while (i < size_ && items[i].get() != &component) ++i;
    if (i == size_) return nullptr;
    Owned taken = std::move(items[i]);
    // Taking B from A, B, C leaves A, C and a null last slot, which is destroyed below.
    for (; i + 1 < size_; ++i) items[i] = std::move(items[i + 1]);
    if (size_ == 1) {
        size_ = 0;
    } else if (size_ == 2) {
        // Held in a local because `one_` overlays `many_`, which FreeBlock still needs to find the
        // block.
        Owned rest = std::move(many_[0]);
        many_[0].~Owned();
        many_[1].~Owned();
        FreeBlock();
        new (&one_) Owned(std::move(rest));
        size_ = 1;
    } else {
        items[size_ - 1].~Owned();
        size_ -= 1;
    }
    return taken;
}

void ComponentArray::Clear() noexcept {
    Owned* items = this->items();
    for (std::uint16_t i = 0; i < size_; ++i) items[i].reset();
    if (!isInline()) {
        for (std::uint16_t i = 0; i < size_; ++i) items[i].~Owned();
        FreeBlock();
        // Brings the inline member back to life, as the empty state and the destructor expect.
        new (&one_) Owned();
    }
    size_ = 0;
}

void ComponentArray::FreeBlock() noexcept {
    std::size_t* block = BlockOf(many_);
    SlabAllocator::FreeShared(block, BlockBytes(static_cast<std::uint32_t>(*block)));
}

}  // namespace engine
