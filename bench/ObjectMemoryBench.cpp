// Heap bytes one empty object costs (object, transform, one component without hooks, and its
// share of every list the engine keeps), counted by replacing the global allocator, and the time
// to make one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace {

// Usable sizes, so the allocator's rounding counts too; single-threaded while measured.
std::int64_t liveBytes = 0;
std::int64_t allocations = 0;

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
    allocations += 1;
    return p;
}

void Release(void* p) {
    if (!p) return;
    liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

constexpr int kObjects = 100000;

struct Empty : engine::Component {};

// Bytes and allocations of the process's first round only: storage that later rounds reuse (grown
// lists, freed blocks) would hide its share. Each round has a fresh engine; all count for the time.
std::int64_t bytes = -1, count = 0;

void BM_EmptyObjectMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>("memory");
        const std::int64_t bytesBefore = liveBytes, countBefore = allocations;
        state.ResumeTiming();
        for (int i = 0; i < kObjects; ++i) engine::GameObject::Create("n").AddComponent<Empty>();
        bench->engine->Tick(1.0 / 60.0);  // started: on every list it will ever be on
        state.PauseTiming();
        if (bytes < 0) {
            bytes = liveBytes - bytesBefore;
            count = allocations - countBefore;
        }
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = static_cast<double>(bytes) / kObjects;
    state.counters["allocations_per_object"] = static_cast<double>(count) / kObjects;
    state.counters["per_object"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyObjectMemory)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
