// The base economy's frame: 100 coin piles refilling at once, each raising its count on the level's
// shared currency channel every frame, with a counter over every pile that filters the pairs meant
// for it, and the HUD's money, worker-unit and rank displays answering every pair. The whole frame
// at 60 frames per second, as one engine tick.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/CurrencyIndicatorController.h"
#include "game/buildings/CurrencyUIController.h"
#include "game/buildings/RankUIController.h"
#include "game/missions/CurrencyMissionController.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The level's objects the scenario measures. Open building panels join in `AddPanels`, on the
/// same channels, once they exist in the game.
struct EconomyScene {
    explicit EconomyScene(engine::Engine& engine) : engine_(engine) {}

    void AddPiles(int count) {
        engine::Engine::ConstructionScope scope(engine_);
        auto& counts = engine_.assets().Get<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent");
        auto& enable = engine_.assets().Get<outpost::IntEvent>("EnableMissionEvent");
        auto& started = engine_.assets().Get<outpost::IntEvent>("MissionIDStartedEvent");
        for (int i = 0; i < count; ++i) {
            auto& object = engine::GameObject::Create("Coin pile");
            auto& pile = object.AddComponent<outpost::CurrencyMissionController>();
            pile.missionID = i + 1;
            // Never full and refilled every frame: the most a pile can cost.
            pile.maxCurrencyContainer = 2000000000;
            pile.replenishRate = 0;
            pile.UpdateCurrencyIndicatorEvent = &counts;
            pile.EnableMissionEvent = &enable;
            pile.MissionIDStartedEvent = &started;
            // The one the player works pays a coin every frame, so the HUD's money changes too.
            if (i == 0) {
                pile.currencyContainer = 2000000000;
                pile.drainRate = 0;
            }
            auto& counter = engine::GameObject::Create("Counter", &object);
            auto& indicator = counter.AddComponent<outpost::CurrencyIndicatorController>();
            indicator.textLabel = &counter.AddComponent<engine::Text>();
            indicator.UpdateCurrencyIndicatorEvent = &counts;
            piles_.emplace_back(&pile);
        }
    }
    void AddPanels(int /*count*/) {}  // the building panels' refresh, when they land

    /// The save system with a rank table, and the HUD's two balances and rank bar.
    void AddHud() {
        engine::Engine::ConstructionScope scope(engine_);
        auto& counts = engine_.assets().Get<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent");
        auto& saveObject = engine::GameObject::Create("SaveSystem");
        auto& data = saveObject.AddComponent<outpost::SaveData>();
        data.playerDamageModifierPerRank.data = {{1, 1, 100, "Private"}, {1, 1, 250, "Corporal"}};
        saveObject.AddComponent<outpost::SaveSystem>().saveData = &data;
        auto& hud = engine::GameObject::Create("HUD");
        for (auto type : {outpost::CurrencyTypes::MONEY, outpost::CurrencyTypes::WORKER_UNITS}) {
            auto& balance = engine::GameObject::Create("Balance", &hud);
            auto& ui = balance.AddComponent<outpost::CurrencyUIController>();
            ui.type = type;
            ui.textLabel = &balance.AddComponent<engine::Text>();
            ui.UpdateCurrencyIndicatorEvent = &counts;
        }
        auto& rank = engine::GameObject::Create("Rank", &hud);
        auto& bar = rank.AddComponent<outpost::RankUIController>();
        bar.slider = &rank.AddComponent<engine::Image>();
        bar.rankLabel = &engine::GameObject::Create("Rank name", &rank).AddComponent<engine::Text>();
        bar.UpdateCurrencyIndicatorEvent = &counts;
    }

    /// Enables every pile as its chunk would, which starts its refill, and the player works the first.
    void Open() {
        auto& enable = engine_.assets().Get<outpost::IntEvent>("EnableMissionEvent");
        for (auto& pile : piles_)
            if (pile) enable.Raise(pile->MissionID());
        if (piles_.empty() || !piles_.front()) return;
        piles_.front()->MissionEntered();
        engine_.assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(piles_.front()->MissionID());
    }

private:
    engine::Engine& engine_;
    std::vector<engine::Handle<outpost::CurrencyMissionController>> piles_;
};

void RunEconomy(benchmark::State& state) {
    BenchEngine bench("economy");
    EconomyScene scene(*bench.engine);
    scene.AddPiles(static_cast<int>(state.range(0)));
    scene.AddPanels(20);
    scene.AddHud();
    bench.engine->Tick(kFrame);
    scene.Open();
    for (int i = 0; i < 10; ++i) bench.engine->Tick(kFrame);  // warm
    const int before = outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY);
    for (auto _ : state) bench.engine->Tick(kFrame);
    // 1 when the worked pile paid a coin every frame, as the scenario means.
    const int paid = outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY) - before;
    state.counters["coins_per_frame"] = static_cast<double>(paid) / static_cast<double>(state.iterations());
    state.counters["per_pile"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunEconomy)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
