// 2,000 live particles simulated per frame: one system emitting 2,000 a second for a second.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_ParticlesPerFrame(benchmark::State& state) {
    BenchEngine bench("particles");
    auto& system = engine::GameObject::Create("Sparks").AddComponent<engine::ParticleSystem>();
    system.emissionRate = static_cast<float>(state.range(0));
    system.startLifetime = 1;
    // The steady count is rate times lifetime, 2,000 x 1 s = 2,000. A cap of twice that leaves
    // room, so the limit does not cut emission short.
    system.maxParticles = static_cast<int>(state.range(0)) * 2;
    system.gravityModifier = 1;
    // 90 frames are 1.5 s, past the 1 s lifetime, so particles already die as fast as they appear
    // when timing starts.
    for (int i = 0; i < 90; ++i) bench.engine->Tick(kFrame);
    for (auto _ : state) bench.engine->Tick(kFrame);
    state.counters["particles"] = system.particleCount();
}
BENCHMARK(BM_ParticlesPerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
