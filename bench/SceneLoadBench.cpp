// Loading a scene document of 10,000 objects, each with a transform and one component with three
// scene-set fields, through the end of Start. BM_LoadSceneFirstAndSecond times the first load of a
// fresh process and the second one after it; scripts/bench runs it beside Godot 3 loading,
// instancing and adding the same scene, a fresh process on each side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentLibrary.h"

namespace {

constexpr int kObjects = 10000;
constexpr double kFrame = 1.0 / 60.0;

/// Three scene-set values, like the Godot script's three exported ones.
struct Payload : engine::Component {
    int number = 0;
    float ratio = 0;
    std::string label;
    static inline long started = 0;
    void Start() override { started += number; }
};

const auto payload = engine::RegisterComponent<Payload>("bench::Payload")
                         .Field("number", &Payload::number)
                         .Field("ratio", &Payload::ratio)
                         .Field("label", &Payload::label);

void WriteScene(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "{\"objects\": [\n";
    for (int i = 0; i < kObjects; ++i) {
        const std::string n = std::to_string(i);
        out << (i ? ",\n" : "") << R"({"name": "Node )" << n << R"(", "position": [)" << i % 100 << ", 0, " << i / 100
            << R"(], "components": [{"component": "bench::Payload", "number": )" << n << R"(, "ratio": 0.5, "label": "node )"
            << n << "\"}]}";
    }
    out << "\n]}\n";
}

void BM_LoadSceneDocument(benchmark::State& state) {
    BenchEngine bench("scene-load");
    WriteScene(bench.dir / "assets/scenes/Bench.json");
    std::ofstream(bench.dir / "assets/scenes/Empty.json") << R"({"objects": []})";
    auto& scenes = bench.engine->scenes();
    scenes.SetDocuments(std::make_unique<engine::DocumentLibrary>(bench.dir / "assets"));
    for (auto _ : state) {
        state.PauseTiming();
        scenes.LoadScene("Empty");  // the last copy goes outside the measured time
        bench.engine->Tick(kFrame);
        state.ResumeTiming();
        scenes.LoadScene("Bench");
        bench.engine->Tick(kFrame);  // read, built and woken at the end of this frame
        bench.engine->Tick(kFrame);  // started
    }
    if (scenes.GetActiveScene().rootObjects().size() != kObjects) state.SkipWithError("the scene did not load");
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadSceneDocument)->Unit(benchmark::kMillisecond);

/// Milliseconds of one load of "Bench", through Start (kept whole for profilers to count).
[[gnu::noinline]] double TimedLoad(BenchEngine& bench) {
    auto& scenes = bench.engine->scenes();
    const auto started = std::chrono::steady_clock::now();
    scenes.LoadScene("Bench");
    bench.engine->Tick(kFrame);
    bench.engine->Tick(kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Cold: nothing of a load has run in this process yet (run it alone, in a fresh process).
// Warm: the second load, after the first scene is gone.
void BM_LoadSceneFirstAndSecond(benchmark::State& state) {
    BenchEngine bench("scene-load-cold");
    WriteScene(bench.dir / "assets/scenes/Bench.json");
    std::ofstream(bench.dir / "assets/scenes/Empty.json") << R"({"objects": []})";
    auto& scenes = bench.engine->scenes();
    scenes.SetDocuments(std::make_unique<engine::DocumentLibrary>(bench.dir / "assets"));
    double cold = 0, warm = 0;
    for (auto _ : state) {
        cold = TimedLoad(bench);
        state.PauseTiming();
        scenes.LoadScene("Empty");
        bench.engine->Tick(kFrame);
        state.ResumeTiming();
        warm = TimedLoad(bench);
    }
    if (scenes.GetActiveScene().rootObjects().size() != kObjects) state.SkipWithError("the scene did not load");
    state.counters["cold_us"] = cold * 1e3;
    state.counters["warm_us"] = warm * 1e3;
}
BENCHMARK(BM_LoadSceneFirstAndSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
