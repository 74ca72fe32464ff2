#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class Component;

/// The components of one object, in the order they were added. Most objects have one, and it sits
/// in the array itself; from the second on they move to a block of the slab allocator. Ten bytes,
/// so the owner may put small fields in the rest of the word.
class ComponentArray {
public:
    using Owned = std::unique_ptr<Component>;

    ComponentArray() noexcept : one_() {}
    ~ComponentArray() { Clear(); }
    ComponentArray(const ComponentArray&) = delete;
    ComponentArray& operator=(const ComponentArray&) = delete;

    std::span<const Owned> view() const { return {items(), size_}; }
    const Owned* begin() const { return items(); }
    const Owned* end() const { return items() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void Add(Owned component);
    /// Takes `component` out, the others keeping their order; null when it is not here.
    Owned Take(const Component& component);
    /// Destroys the components, first added first. Each is out of the array (a null entry) before
    /// its destructor runs.
    void Clear() noexcept;

private:
    static constexpr std::uint32_t kFirstBlock = 4;

    bool isInline() const { return size_ <= 1; }
    const Owned* items() const { return isInline() ? &one_ : many_; }
    Owned* items() { return isInline() ? &one_ : many_; }
    std::uint32_t capacity() const;
    void MoveTo(std::uint32_t capacity);
    void FreeBlock() noexcept;

    // While at most one component: `one_`. From two on: `many_`, behind a word with its capacity.
    union {
        Owned one_;
        Owned* many_;
    };
    std::uint16_t size_ = 0;
};

}  // namespace engine
