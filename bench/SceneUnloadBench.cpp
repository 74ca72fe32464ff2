// Cost of tearing down many objects at once: unloading a scene, and destroying every object in
// one frame. Each object carries a component with an Update so the frame lists shrink too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Ticking : engine::Component {
    void Update() override {}
};

void Populate(BenchEngine& bench, std::int64_t objects) {
    for (std::int64_t i = 0; i < objects; ++i) engine::GameObject::Create("n").AddComponent<Ticking>();
    bench.engine->Tick(kFrame);  // everything starts and joins the Update list
}

void Report(benchmark::State& state) {
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_UnloadScene(benchmark::State& state) {
    BenchEngine bench("unload");
    auto& scenes = bench.engine->scenes();
    scenes.RegisterScene("Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        Populate(bench, state.range(0));
        scenes.LoadScene("Empty");
        state.ResumeTiming();
        bench.engine->Tick(kFrame);
    }
    Report(state);
}
// Twice the objects should cost twice the time.
BENCHMARK(BM_UnloadScene)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_DestroyAllInOneFrame(benchmark::State& state) {
    BenchEngine bench("destroy");
    for (auto _ : state) {
        state.PauseTiming();
        Populate(bench, state.range(0));
        std::vector<engine::GameObject*> roots;
        for (auto& root : bench.engine->scenes().GetActiveScene().rootObjects()) roots.push_back(root.get());
        state.ResumeTiming();
        for (engine::GameObject* go : roots) engine::Destroy(*go);
        bench.engine->Tick(kFrame);
    }
    Report(state);
}
BENCHMARK(BM_DestroyAllInOneFrame)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
