#pragma once

#include <cstdint>

#include "engine/ObjectTable.h"

namespace engine {

/// Base of everything the scene owns. Not copyable; identity is the address and `instanceId`.
/// Each object holds a slot of the object table for as long as it lives; handles name that slot.
class Object {
public:
    Object() : slot_(ObjectTable::Add(this)) {}
    virtual ~Object() { ObjectTable::Remove(slot_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique in the process, also across objects that used the same slot.
    std::uint64_t instanceId() const {
        return static_cast<std::uint64_t>(ObjectTable::Generation(slot_)) << 32 | slot_;
    }
    std::uint32_t handleSlot() const { return slot_; }

private:
    std::uint32_t slot_;
};

}  // namespace engine
