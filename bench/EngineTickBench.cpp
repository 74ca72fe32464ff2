// Cost of one engine frame per component, in wall time, across scene sizes: an empty Update, a
// component that moves its object toward a target every frame, and the follower's arithmetic over
// a plain array with no engine at all (the floor the follower is measured against).
// scripts/bench runs the same scenes in Godot 3 side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far enough that no follower arrives during a run: arriving takes the cheap branch of
// MoveTowards, which would flatter the small scenes that run the most frames.
constexpr engine::Vector3 kTarget{100000, 0, 100000};
constexpr float kSpeed = 2.0f;

// Out of line, as an Update in its own source file would be: the engine still makes the call. An
// empty body the compiler can see is compiled out of the walk and would measure nothing.
struct Empty : engine::Component {
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

struct Follower : engine::Component {
    engine::Transform* target = nullptr;
    float speed = kSpeed;
    void Update() override {
        engine::Transform& self = transform();
        self.SetPosition(engine::Vector3::MoveTowards(self.position(), target->position(), speed * engine::Time::deltaTime()));
    }
};

engine::Vector3 StartPosition(int i) { return {static_cast<float>(i % 100), 0, static_cast<float>(i / 100)}; }

void Report(benchmark::State& state) {
    const auto n = state.range(0);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickEmptyUpdate(benchmark::State& state) {
    BenchEngine bench("tick");
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("n").AddComponent<Empty>();
    bench.engine->Tick(kFrame);  // everything starts
    for (auto _ : state) bench.engine->Tick(kFrame);
    Report(state);
}

void BM_TickFollower(benchmark::State& state) {
    BenchEngine bench("tick");
    auto& target = engine::GameObject::Create("target");
    target.transform().SetPosition(kTarget);
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = engine::GameObject::Create("n");
        go.transform().SetPosition(StartPosition(i));
        go.AddComponent<Follower>().target = &target.transform();
    }
    bench.engine->Tick(kFrame);
    for (auto _ : state) bench.engine->Tick(kFrame);
    Report(state);
}

// The follower's frame with everything an engine adds taken away: one contiguous array of
// positions, the target in a register, the frame time read once.
void BM_RawFollower(benchmark::State& state) {
    std::vector<engine::Vector3> positions;
    for (int i = 0; i < state.range(0); ++i) positions.push_back(StartPosition(i));
    const float step = kSpeed * static_cast<float>(kFrame);
    for (auto _ : state) {
        for (auto& p : positions) p = engine::Vector3::MoveTowards(p, kTarget, step);
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 10000, 100000, 300000}) b->Arg(n);
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TickEmptyUpdate)->Apply(Sizes);
BENCHMARK(BM_TickFollower)->Apply(Sizes);
BENCHMARK(BM_RawFollower)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
