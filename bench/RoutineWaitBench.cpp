// A frame while 10,000 routines wait on WaitSeconds and none is due.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"

namespace {

struct Sleeper : engine::Component {
    // 1e9 seconds is over 31 years, so no wait ends during a run.
    engine::Routine Sleep() { co_await engine::WaitSeconds{1e9}; }
};

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    BenchEngine bench("routines");
    auto& sleeper = engine::GameObject::Create("sleeper").AddComponent<Sleeper>();
    // All the routines belong to one component and share one name.
    for (int i = 0; i < 10000; ++i) sleeper.StartRoutine("Sleep", sleeper.Sleep());
    // An untimed frame first, so start-up work is not measured.
    bench.engine->Tick(1.0 / 60);
    for (auto _ : state) bench.engine->Tick(1.0 / 60);
    // Reported so that a reader can confirm the routines were still waiting at the end.
    state.counters["waiting"] = static_cast<double>(bench.engine->routines().waitingCount());
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
