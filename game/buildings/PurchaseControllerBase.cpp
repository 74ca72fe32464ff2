#include "game/buildings/PurchaseControllerBase.h"

#include <cstdint>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/buildings/BuildingBase.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using P = PurchaseControllerBase;
const auto registration = engine::RegisterComponent<P>("outpost::PurchaseControllerBase")
                              .Field("SelectedBuilding", &P::SelectedBuilding)
                              .Field("currencyType", &P::currencyType)
                              .Field("OpenBuildingUIEvent", &P::OpenBuildingUIEvent)
                              .Field("BuildingFreeUpgradeEvent", &P::BuildingFreeUpgradeEvent)
                              .Field("UpdateCurrencyIndicatorEvent", &P::UpdateCurrencyIndicatorEvent)
                              .Field("upgradeButton", &P::upgradeButton)
                              .Method("CloseUI", &P::CloseUI)
                              .Method("UpgradeBuilding", &P::UpgradeBuilding);

const std::string kMaxLevel = "Max LEVEL";
}  // namespace

void PurchaseControllerBase::Awake() {
    if (BuildingFreeUpgradeEvent)
        subscriptions_.push_back(BuildingFreeUpgradeEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> building) { BuildingFreeUpgradeCallback(building); }));
}

void PurchaseControllerBase::ActivateUI(engine::Handle<engine::GameObject> building, bool enable) {
    SelectedBuilding = building;
    gameObject().SetActive(enable);
    RefreshButtons();
}

void PurchaseControllerBase::CloseUI() {
    if (OpenBuildingUIEvent) OpenBuildingUIEvent->Raise(SelectedBuilding);
}

BuildingBase* PurchaseControllerBase::Building() const {
    return SelectedBuilding ? SelectedBuilding->GetComponent<BuildingBase>() : nullptr;
}

const SaveData* PurchaseControllerBase::Tables() const {
    const SaveData* data = SaveSystem::Instance()->saveData.get();
    if (!data) engine::Debug::LogError("no save data with the building tables", this);
    return data;
}

int PurchaseControllerBase::Money() { return SaveSystem::Instance()->GetCurrencyAmount(CurrencyTypes::MONEY); }

bool PurchaseControllerBase::RewardedReady(RewardedAdPlacement placement) {
    return AdController::Instance()->IsRewardedReady(placement);
}

void PurchaseControllerBase::Charge(int price) {
    SaveSystem::Instance()->AddCurrencyAmount(currencyType, -price);
    if (UpdateCurrencyIndicatorEvent) UpdateCurrencyIndicatorEvent->Raise(0, -price);
}

std::optional<int> PurchaseControllerBase::CurrentUpgradeCost() const {
    const BuildingBase* building = Building();
    const SaveData* data = building ? Tables() : nullptr;
    if (!data) return std::nullopt;
    return UpgradeCost(*data, building->buildingLevel);
}

void PurchaseControllerBase::RefreshUpgradeButton() {
    const BuildingBase* building = Building();
    if (!building) return;
    const std::optional<int> price = CurrentUpgradeCost();
    if (!price) {
        upgradeButton.SetInteractable(false);
        upgradeButton.SetLevels(kMaxLevel, kMaxLevel);
        return;
    }
    const int level = building->buildingLevel;
    upgradeButton.SetCost(*price);
    upgradeButton.SetLevels("Level " + std::to_string(level + 1), "Level " + std::to_string(level + 2));
    const std::int64_t money = Money();
    if (money >= *price) {
        upgradeButton.ShowAdOffer(false);
        upgradeButton.SetInteractable(true);
    } else if (money + kAdWindow < *price) {
        upgradeButton.ShowAdOffer(false);
        upgradeButton.SetInteractable(false);
    } else {
        upgradeButton.ShowAdOffer(true);
        upgradeButton.SetInteractable(RewardedReady(RewardedAdPlacement::BuildingFreeUpgrade));
    }
}

void PurchaseControllerBase::UpgradeBuilding() {
    BuildingBase* building = Building();
    const std::optional<int> price = CurrentUpgradeCost();
    if (!building || !price) return;  // the button is off at the maximum level
    if (Money() < *price) {
        ShortOfMoney();
        AdController& ads = *AdController::Instance();
        ads.UpgradeBuildingSelected = SelectedBuilding;
        ads.WatchRewardedVideo(RewardedAdPlacement::BuildingFreeUpgrade);
        return;
    }
    Charge(*price);
    SaveSystem::Instance()->UpdateBuildingLevel(*SelectedBuilding);
    building->UpgradeBuilding();
    RefreshButtons();
}

void PurchaseControllerBase::BuildingFreeUpgradeCallback(engine::Handle<engine::GameObject> building) {
    if (!building || building != SelectedBuilding) return;
    SaveSystem::Instance()->UpdateBuildingLevel(*building);
    if (BuildingBase* upgraded = Building()) upgraded->UpgradeBuilding();
    RefreshButtons();
}

}  // namespace outpost
