// Single-key integer writes through SaveSystem.AddCurrencyAmount (each one written through).
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace {

void BM_AddCurrencyAmount(benchmark::State& state) {
    BenchEngine bench("save");  // a folder on disk: the figure is about durable writes
    auto& object = engine::GameObject::Create("SaveSystem");
    auto& data = object.AddComponent<outpost::SaveData>();
    data.playerDamageModifierPerRank.data = {{1, 1, 1 << 30, "Private"}};
    auto& save = object.AddComponent<outpost::SaveSystem>();
    save.saveData = &data;
    for (auto _ : state) benchmark::DoNotOptimize(save.AddCurrencyAmount(outpost::CurrencyTypes::MONEY, 1));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_AddCurrencyAmount)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
