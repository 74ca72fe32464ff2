#include "engine/ObjectTable.h"

#include <stdexcept>
#include <limits>

namespace engine {

ObjectTable& ObjectTable::Instance() {
    // Never destroyed: handles held by other statics may be checked during exit.
    static ObjectTable* table = [] {
        auto* t = new ObjectTable;
        t->chunks_[0].store(new Chunk, std::memory_order_release);
        return t;
    }();
    return *table;
}

std::uint32_t ObjectTable::Add(Object* object) {
    ObjectTable& table = Instance();
    std::uint32_t slot;
    {
        std::lock_guard lock(table.mutex_);
        if (!table.free_.empty()) {
            slot = table.free_.back();
            table.free_.pop_back();
        } else {
            if (table.used_ == kChunks * kChunkSize) throw std::length_error("too many objects alive at once");
            slot = table.used_++;
            auto& chunk = table.chunks_[slot >> kChunkBits];
            if (!chunk.load(std::memory_order_relaxed)) chunk.store(new Chunk, std::memory_order_release);
        }
    }
    Chunk& chunk = ChunkOf(slot);
    const std::uint32_t i = slot & (kChunkSize - 1);
    chunk.objects[i].store(object, std::memory_order_release);
    chunk.generations[i].store(chunk.generations[i].load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return slot;
}

void ObjectTable::Remove(std::uint32_t slot) {
    Chunk& chunk = ChunkOf(slot);
    const std::uint32_t i = slot & (kChunkSize - 1);
    std::uint32_t generation = chunk.generations[i].load(std::memory_order_relaxed);
    // An odd generation is a live object, an even one a free slot: a handle made before its
    // object was added, or kept after it went, never matches.
    chunk.generations[i].store(generation + 1, std::memory_order_release);
    chunk.objects[i].store(nullptr, std::memory_order_release);
    // A slot whose generations ran out is retired rather than reused from 0.
    if (generation + 1 >= std::numeric_limits<std::uint32_t>::max() - 1) return;
    ObjectTable& table = Instance();
    std::lock_guard lock(table.mutex_);
    table.free_.push_back(slot);
}

}  // namespace engine
