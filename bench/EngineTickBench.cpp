// Cost of one engine frame per component: an empty Update, and a component that moves its
// object toward a target every frame. Compare with the same scenes in scripts/bench.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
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

/// An engine with a scratch data folder, quiet log and no preference file in the way.
struct BenchEngine {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "outpost-bench-engine";
    std::unique_ptr<engine::Engine> engine;
    BenchEngine() {
        engine::Debug::SetConsoleEnabled(false);
        std::filesystem::create_directories(dir);
        engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dir, dir / "cache"}, true);
        engine::EngineOptions options;
        options.clock = std::make_unique<engine::ManualClock>(0.0);
        options.preferencesFile = dir / "preferences.sqlite3";
        engine = std::make_unique<engine::Engine>(std::move(options));
    }
    ~BenchEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void Report(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kComponents);
    state.counters["per_component"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickEmptyUpdate(benchmark::State& state) {
    BenchEngine bench;
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("n").AddComponent<Empty>();
    bench.engine->Tick(kFrame);  // everything starts
    for (auto _ : state) bench.engine->Tick(kFrame);
    Report(state);
}
BENCHMARK(BM_TickEmptyUpdate)->Unit(benchmark::kMicrosecond);

void BM_TickFollower(benchmark::State& state) {
    BenchEngine bench;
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
