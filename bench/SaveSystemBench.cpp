// Single-key integer writes through SaveSystem.AddCurrencyAmount (each one written through).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace {

void BM_AddCurrencyAmount(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);
    // A real disk folder, not memory: the figure is about durable writes.
    auto dir = std::filesystem::temp_directory_path() / "outpost-bench-save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dir, dir / "cache"}, true);
    {
        engine::EngineOptions options;
        options.clock = std::make_unique<engine::ManualClock>(0.0);
        options.preferencesFile = dir / "preferences.sqlite3";
        engine::Engine engine(std::move(options));
        auto& object = engine::GameObject::Create("SaveSystem");
        auto& data = object.AddComponent<outpost::SaveData>();
        data.playerDamageModifierPerRank.data = {{1, 1, 1 << 30, "Private"}};
        auto& save = object.AddComponent<outpost::SaveSystem>();
        save.saveData = &data;
        for (auto _ : state) benchmark::DoNotOptimize(save.AddCurrencyAmount(outpost::CurrencyTypes::MONEY, 1));
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AddCurrencyAmount)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
