// A frame while 10,000 routines wait on WaitSeconds and none is due.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/RoutineScheduler.h"

namespace {

struct Sleeper : engine::Component {
    engine::Routine Sleep() { co_await engine::WaitSeconds{1e9}; }
};

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "outpost-bench-routines";
    std::filesystem::create_directories(dir);
    engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dir, dir / "cache"}, true);
    {
        engine::EngineOptions options;
        options.clock = std::make_unique<engine::ManualClock>(0.0);
        options.preferencesFile = dir / "preferences.sqlite3";
        engine::Engine engine(std::move(options));
        auto& sleeper = engine::GameObject::Create("sleeper").AddComponent<Sleeper>();
        for (int i = 0; i < 10000; ++i) sleeper.StartRoutine("Sleep", sleeper.Sleep());
        engine.Tick(1.0 / 60);
        for (auto _ : state) engine.Tick(1.0 / 60);
        state.counters["waiting"] = static_cast<double>(engine.routines().waitingCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
