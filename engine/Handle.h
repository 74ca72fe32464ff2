#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/Object.h"
#include "engine/ObjectTable.h"

namespace engine {

/// A weak reference to a scene object or component: `get()` is null once the target is destroyed.
/// A slot of the object table and the generation it had when the handle was made; copying one
/// copies two integers.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target)  // NOLINT
        : slot_(target ? target->handleSlot() : 0), generation_(target ? ObjectTable::Generation(slot_) : 0) {}
    Handle(T& target) : Handle(&target) {}  // NOLINT

    T* get() const {
        Object* object = ObjectTable::Find(slot_, generation_);
        return object ? static_cast<T*>(static_cast<std::remove_const_t<T>*>(object)) : nullptr;
    }
    bool valid() const { return get() != nullptr; }
    explicit operator bool() const { return valid(); }
    /// Only on a handle whose target is alive: check it first.
    T* operator->() const { return Target(); }
    T& operator*() const { return *Target(); }
    void reset() { *this = Handle(); }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    /// Made from an object, as opposed to default made or reset (its target may be gone since).
    bool bound() const { return generation_ != 0; }

private:
    T* Target() const {
        T* target = get();
        assert(target && "Handle dereferenced after its target was destroyed (or while unbound): check it first");
        return target;
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
