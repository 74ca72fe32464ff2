#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/BuyButtonData.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "tests/game/squad/SquadFixture.h"
#include "tests/support/WireChannels.h"

namespace outpost::testing {

/// The squad scene with three-row building tables and the buildings' channels, and helpers that
/// make buildings and buy buttons.
///   troops: upgrade 100 / 400 / 900, rows 0 and 2 unlock Rifleman (50) and Marksman (120)
///   tent:   upgrade 150 / 300 / 600, heal 2 / 5 / 9
///   point:  upgrade 100 / 200 / 300, wait 30 / 60 / 90
struct BuildingFixture : SquadFixture {
    SceneObjectEvent& openUI = game.Channel<SceneObjectEvent>("OpenBuildingUIEvent");
    SceneObjectEvent& freeUpgrade = game.Channel<SceneObjectEvent>("BuildingFreeUpgradeEvent");
    IntEvent& freeTroop = game.Channel<IntEvent>("FreeTroopEvent");
    SceneObjectTroopTypeEvent& purchaseTroop = game.Channel<SceneObjectTroopTypeEvent>("PurchaseTroopEvent");
    IntPairEvent& indicators = game.Channel<IntPairEvent>("UpdateCurrencyIndicatorEvent");
    BoolEvent& rtb = game.Channel<BoolEvent>("RTBEvent");
    engine::Prefab marksman{"Marksman", [this](engine::GameObject& root) {
                                rifleman.build(root);
                                root.GetComponent<PlayerAIController>()->unitType = PlayerAIType::Marksman;
                            }};

    BuildingFixture() {
        auto& data = *game.data;
        data.troopsBuildData.data = {{100, true, PlayerAIType::Rifleman, 50},
                                     {400, false, PlayerAIType::Hero, 0},
                                     {900, true, PlayerAIType::Marksman, 120}};
        data.healUpgradesData.data = {{150, 2}, {300, 5}, {600, 9}};
        data.rtbUpgradeData.data = {{100, 30}, {200, 60}, {300, 90}};
        data.playerAITypes[PlayerAIType::Marksman] = &marksman;
    }

    /// A building of kind B with its channels, at `at`; it wakes when the build ends.
    template <class B>
    B& Building(int id, engine::Vector3 at = {8, 0, 3}, BuildingType type = BuildingType::TroopRecruitting) {
        B* building = nullptr;
        world.Build([&] {
            auto& object = engine::GameObject::Create("Building " + std::to_string(id));
            object.transform().SetPosition(at);
            building = &object.AddComponent<B>();
            WireChannels(*building);
            building->buildingID = id;
            building->type = type;
            building->OpenBuildingUI = &openUI;
        });
        return *building;
    }

    /// A saved level for building `id`, as an earlier launch would leave it.
    void SaveLevel(int id, int level) { game.data->buildingsData.data.push_back({id, level}); }

    /// A button with its labels, price tag and ad badge under `parent`.
    static BuyButtonData Button(engine::GameObject& parent, const std::string& name) {
        auto& root = engine::GameObject::Create(name, &parent);
        BuyButtonData data;
        data.button = &root;
        root.AddComponent<engine::Button>();
        data.buttonCostText = &engine::GameObject::Create("Cost", &root).AddComponent<engine::Text>();
        data.previousLevel = &engine::GameObject::Create("Previous", &root).AddComponent<engine::Text>();
        data.nextLevel = &engine::GameObject::Create("Next", &root).AddComponent<engine::Text>();
        data.priceTag = &engine::GameObject::Create("PriceTag", &root);
        data.buttonAd = &engine::GameObject::Create("AdBadge", &root);
        return data;
    }
    static bool Interactable(const BuyButtonData& button) {
        return button.button->GetComponent<engine::Selectable>()->interactable;
    }
    /// "price" when the price tag shows, "ad" when the ad badge does.
    static std::string Offer(const BuyButtonData& button) {
        const bool price = button.priceTag->activeSelf(), ad = button.buttonAd->activeSelf();
        return price == ad ? "both or neither" : price ? "price" : "ad";
    }
    int Money() const { return game.save->GetCurrencyAmount(CurrencyTypes::MONEY); }
    void SetMoney(int amount) { game.save->SetCurrencyAmount(CurrencyTypes::MONEY, amount); }
};

}  // namespace outpost::testing
