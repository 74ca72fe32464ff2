// Cost of one engine frame per component: an empty Update, and a component that moves its
// object toward a target every frame. Compare with the same scenes in scripts/bench.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace {

constexpr int kComponents = 10000;
constexpr double kFrame = 1.0 / 60.0;

struct Empty : engine::Component {
    void Update() override {}
};

struct Follower : engine::Component {
    engine::Transform* target = nullptr;
    float speed = 2.0f;
    void Update() override {
        engine::Transform& self = transform();
        self.SetPosition(engine::Vector3::MoveTowards(self.position(), target->position(), speed * engine::Time::deltaTime()));
    }
};

void Report(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kComponents);
    state.counters["per_component"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickEmptyUpdate(benchmark::State& state) {
    BenchEngine bench("tick");
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("n").AddComponent<Empty>();
    bench.engine->Tick(kFrame);  // everything starts
    for (auto _ : state) bench.engine->Tick(kFrame);
    Report(state);
}
BENCHMARK(BM_TickEmptyUpdate)->Unit(benchmark::kMicrosecond);

void BM_TickFollower(benchmark::State& state) {
    BenchEngine bench("tick");
    auto& target = engine::GameObject::Create("target");
    target.transform().SetPosition({1000, 0, 1000});
    for (int i = 0; i < kComponents; ++i) {
        auto& go = engine::GameObject::Create("n");
        go.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        go.AddComponent<Follower>().target = &target.transform();
    }
    bench.engine->Tick(kFrame);
    for (auto _ : state) bench.engine->Tick(kFrame);
    Report(state);
}
BENCHMARK(BM_TickFollower)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
