// The base economy's frame: 100 coin piles refilling at once, each raising its count on the level's
// shared currency channel every frame, with a counter over every pile that filters the pairs meant
// for it, and the HUD's money, worker-unit and rank displays answering every pair. The whole frame
// at 60 frames per second, as one engine tick, with 20 open building panels (troop, tent and
// return-to-base panels in turn) refreshing their buttons every frame as a balance change makes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/CurrencyIndicatorController.h"
#include "game/buildings/HealAreaController.h"
#include "game/buildings/HealBuildingUIController.h"
#include "game/buildings/ReturnToBaseController.h"
#include "game/buildings/ReturnToBaseUIController.h"
#include "game/buildings/TroopPurchaseUIController.h"
#include "game/buildings/TroopRecruitmentBuilding.h"
#include "game/buildings/CurrencyUIController.h"
#include "game/buildings/RankUIController.h"
#include "game/missions/CurrencyMissionController.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The level's objects the scenario measures.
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
    /// `count` panels, each showing a building of its own kind; needs the save system's tables.
    void AddPanels(int count) {
        engine::Engine::ConstructionScope scope(engine_);
        auto& data = *outpost::SaveSystem::Instance()->saveData;
        data.troopsBuildData.data = {{100, true, outpost::PlayerAIType::Rifleman, 50},
                                     {400, true, outpost::PlayerAIType::Autorifleman, 80},
                                     {900, false, outpost::PlayerAIType::Hero, 0}};
        data.healUpgradesData.data = {{150, 2}, {300, 5}, {600, 9}};
        data.rtbUpgradeData.data = {{100, 30}, {200, 60}, {300, 90}};
        auto& counts = engine_.assets().Get<outpost::IntPairEvent>("UpdateCurrencyIndicatorEvent");
        auto& open = engine_.assets().Get<outpost::SceneObjectEvent>("OpenBuildingUIEvent");
        auto& hud = engine::GameObject::Create("Panels");
        for (int i = 0; i < count; ++i) {
            auto& building = engine::GameObject::Create("Building " + std::to_string(i));
            auto& panelObject = engine::GameObject::Create("Panel " + std::to_string(i), &hud);
            outpost::PurchaseControllerBase* panel = nullptr;
            outpost::BuildingBase* base = nullptr;
            switch (i % 3) {
                case 0: {
                    base = &building.AddComponent<outpost::TroopRecruitmentBuilding>();
                    base->type = outpost::BuildingType::TroopRecruitting;
                    auto& troops = panelObject.AddComponent<outpost::TroopPurchaseUIController>();
                    troops.troopBuyButton[outpost::PlayerAIType::Rifleman] = Button(panelObject, "Rifleman");
                    troops.troopBuyButton[outpost::PlayerAIType::Autorifleman] = Button(panelObject, "Autorifleman");
                    panel = &troops;
                    break;
                }
                case 1:
                    base = &building.AddComponent<outpost::HealAreaController>();
                    base->type = outpost::BuildingType::MedicalTent;
                    panel = &panelObject.AddComponent<outpost::HealBuildingUIController>();
                    break;
                default: {
                    base = &building.AddComponent<outpost::ReturnToBaseController>();
                    base->type = outpost::BuildingType::RTBPoint;
                    auto& point = panelObject.AddComponent<outpost::ReturnToBaseUIController>();
                    auto& container = engine::GameObject::Create("Count-down", &panelObject);
                    point.respawnTimeLabelContainer = &container;
                    point.respawnTimeLabel = &container.AddComponent<engine::Text>();
                    panel = &point;
                }
            }
            base->buildingID = i + 1;
            base->OpenBuildingUI = &open;
            panel->upgradeButton = Button(panelObject, "Upgrade");
            panel->UpdateCurrencyIndicatorEvent = &counts;
            panel->OpenBuildingUIEvent = &open;
            panels_.emplace_back(panel);
            buildings_.emplace_back(&building);
        }
    }
    /// Every open panel refreshes its buttons, as a change of the balance makes it.
    void RefreshPanels() {
        for (auto& panel : panels_)
            if (panel) panel->RefreshButtons();
    }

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

    /// Opens every panel on its building, enables every pile as its chunk would, which starts its
    /// refill, and the player works the first.
    void Open() {
        for (std::size_t i = 0; i < panels_.size(); ++i)
            if (panels_[i] && buildings_[i]) panels_[i]->ActivateUI(buildings_[i], true);
        auto& enable = engine_.assets().Get<outpost::IntEvent>("EnableMissionEvent");
        for (auto& pile : piles_)
            if (pile) enable.Raise(pile->MissionID());
        if (piles_.empty() || !piles_.front()) return;
        piles_.front()->MissionEntered();
        engine_.assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(piles_.front()->MissionID());
    }

private:
    static outpost::BuyButtonData Button(engine::GameObject& parent, const std::string& name) {
        auto& root = engine::GameObject::Create(name, &parent);
        outpost::BuyButtonData data;
        data.button = &root;
        root.AddComponent<engine::Button>();
        data.buttonCostText = &engine::GameObject::Create("Cost", &root).AddComponent<engine::Text>();
        data.previousLevel = &engine::GameObject::Create("Previous", &root).AddComponent<engine::Text>();
        data.nextLevel = &engine::GameObject::Create("Next", &root).AddComponent<engine::Text>();
        data.priceTag = &engine::GameObject::Create("Price tag", &root);
        data.buttonAd = &engine::GameObject::Create("Ad badge", &root);
        return data;
    }

    engine::Engine& engine_;
    std::vector<engine::Handle<outpost::CurrencyMissionController>> piles_;
    std::vector<engine::Handle<outpost::PurchaseControllerBase>> panels_;
    std::vector<engine::Handle<engine::GameObject>> buildings_;
};

void RunEconomy(benchmark::State& state) {
    BenchEngine bench("economy");
    EconomyScene scene(*bench.engine);
    scene.AddPiles(static_cast<int>(state.range(0)));
    scene.AddHud();
    scene.AddPanels(20);
    bench.engine->Tick(kFrame);
    scene.Open();
    for (int i = 0; i < 10; ++i) bench.engine->Tick(kFrame);  // warm
    const int before = outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY);
    for (auto _ : state) {
        bench.engine->Tick(kFrame);
        scene.RefreshPanels();
    }
    // 1 when the worked pile paid a coin every frame, as the scenario means.
    const int paid = outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY) - before;
    state.counters["coins_per_frame"] = static_cast<double>(paid) / static_cast<double>(state.iterations());
    state.counters["per_pile"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunEconomy)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
