#include "engine/HookTable.h"

#include <atomic>
#include <cassert>
#include <mutex>

namespace engine {
namespace {

// Fixed chunks that never move, so reading an entry needs no lock while other types are added.
constexpr std::uint32_t kChunkBits = 8;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kChunks = 1u << (16 - kChunkBits);

struct Table {
    std::atomic<HookTable::Calls*> chunks[kChunks] = {};
    std::mutex mutex;
    std::uint32_t used = 0;
};

Table& Instance() {
    // Never destroyed: components held by other statics may be listed during exit.
    static auto* table = new Table;
    return *table;
}

}  // namespace

const HookTable::Calls& HookTable::At(std::uint16_t index) {
    return Instance().chunks[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
}

std::uint16_t HookTable::Add(const Calls& calls) {
    Table& table = Instance();
    std::lock_guard lock(table.mutex);
    assert(table.used < kChunks * kChunkSize && "more component types than the hook table holds");
    const std::uint32_t index = table.used++;
    auto& chunk = table.chunks[index >> kChunkBits];
    if (!chunk.load(std::memory_order_relaxed)) chunk.store(new Calls[kChunkSize], std::memory_order_release);
    chunk.load(std::memory_order_relaxed)[index & (kChunkSize - 1)] = calls;
    return static_cast<std::uint16_t>(index);
}

}  // namespace engine
