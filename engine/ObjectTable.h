#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class Object;

/// Where handles look objects up: one slot per live object, and a generation per slot that
/// destroying the object bumps, so every handle to it turns null at once and a later object in
/// the same slot is not mistaken for it. Process-wide, so handles may outlive the engine that
/// made their targets. Lookups are safe from any thread; slots are taken and freed on the
/// threads that make and destroy objects.
class ObjectTable {
public:
    /// A free slot for `object`; its generation is never 0, which no live slot has.
    static std::uint32_t Add(Object* object);
    /// Frees the slot: handles to its object turn null.
    static void Remove(std::uint32_t slot);
    static std::uint32_t Generation(std::uint32_t slot) {
        return ChunkOf(slot).generations[slot & (kChunkSize - 1)].load(std::memory_order_acquire);
    }
    /// The object in `slot` while it is still that generation's, else null.
    static Object* Find(std::uint32_t slot, std::uint32_t generation) {
        if (generation == 0) return nullptr;
        Chunk& chunk = ChunkOf(slot);
        Object* object = chunk.objects[slot & (kChunkSize - 1)].load(std::memory_order_acquire);
        return chunk.generations[slot & (kChunkSize - 1)].load(std::memory_order_acquire) == generation ? object
                                                                                                         : nullptr;
    }

private:

    // Fixed-size chunks that never move, so a lookup needs no lock while the table grows; room
    // for 16.7 million objects alive at once.
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kChunks = 1u << 12;
    // Objects and generations in arrays of their own: twelve bytes a slot rather than sixteen.
    struct Chunk {
        std::atomic<Object*> objects[kChunkSize] = {};
        std::atomic<std::uint32_t> generations[kChunkSize] = {};
    };

    static ObjectTable& Instance();
    static Chunk& ChunkOf(std::uint32_t slot) {
        return *Instance().chunks_[slot >> kChunkBits].load(std::memory_order_acquire);
    }

    std::atomic<Chunk*> chunks_[kChunks] = {};
    std::mutex mutex_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 1;  // slot 0 stays empty: the slot of a null handle
};

}  // namespace engine
