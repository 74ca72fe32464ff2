/*
 * Sells troops from a table whose row index is the building level that unlocks them. A refresh
 * sets each button's state and records the prices in `troopCost`, which `PurchaseUnit` later looks
 * up, so a refresh must come before a purchase. Paid purchases and free grants both end by raising
 * `PurchaseTroopEvent` with the selected building; this class spawns nothing itself.
 */
#include "game/buildings/TroopPurchaseUIController.h"

#include <string>

#include "engine/Debug.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/buildings/BuildingBase.h"
#include "game/state/SaveData.h"

namespace outpost {
namespace {
using T = TroopPurchaseUIController;
const auto registration = engine::RegisterComponent<T>("outpost::TroopPurchaseUIController")
                              .Base<PurchaseControllerBase>()
                              .Field("PurchaseTroopEvent", &T::PurchaseTroopEvent)
                              .Field("FreeTroopEvent", &T::FreeTroopEvent)
                              .Field("troopBuyButton", &T::troopBuyButton)
                              .Method("PurchaseUnit", &T::PurchaseUnit);
}  // namespace

void TroopPurchaseUIController::Awake() {
    PurchaseControllerBase::Awake();
    // Stored in the base's list, so the base `OnDestroy` releases it too.
    if (FreeTroopEvent)
        subscriptions_.push_back(FreeTroopEvent->Subscribe([this](int troopType) { FreeTroopEventCallback(troopType); }));
}

std::optional<int> TroopPurchaseUIController::UpgradeCost(const SaveData& tables, int level) const {
    return CostAt(tables.troopsBuildData.data, level);
}

void TroopPurchaseUIController::RefreshButtons() {
    RefreshTroopButtons();
    RefreshUpgradeButton();
}

void TroopPurchaseUIController::RefreshTroopButtons() {
    // Everything starts disabled, so the early return below, or a type that no row unlocks, leaves
    // its button unusable.
    for (const auto& [type, button] : troopBuyButton) button.SetInteractable(false);
    const BuildingBase* building = Building();
    const SaveData* data = building ? Tables() : nullptr;
    if (!data) return;
    const int level = building->buildingLevel;
    const int money = Money();
    const auto& rows = data->troopsBuildData.data;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!row.hasNewUnlock) continue;
        auto found = troopBuyButton.find(row.unitTypeUnlock);
        if (found == troopBuyButton.end()) continue;
        const BuyButtonData& button = found->second;
        // The row index is the unlocking level: at level 1, rows 0 and 1 are open and row 2 is
        // locked.
        const bool unlocked = static_cast<int>(i) <= level;
        button.SetInteractable(unlocked);
        if (unlocked) {
            const bool offerAd = money < row.unitCost;
            button.ShowAdOffer(offerAd);
            // When the money falls short, by whatever amount, the button stands for the ad and is
            // usable only if one is ready. With 300 in hand and a cost of 500 it offers the ad;
            // with 500 it sells for money.
            if (offerAd) button.SetInteractable(RewardedReady(RewardedAdPlacement::FreeTroop));
        }
        // Done for locked types as well, so the player sees the price before the unlock.
        button.SetCost(row.unitCost);
        troopCost[row.unitTypeUnlock] = row.unitCost;
    }
    if (auto cost = UpgradeCost(*data, level)) currentUpgradeCost = *cost;
}

void TroopPurchaseUIController::PurchaseUnit(int troopType) {
    const auto type = static_cast<PlayerAIType>(troopType);
    auto found = troopCost.find(type);
    if (found == troopCost.end()) {
        engine::Debug::LogError("no price for troop type " + std::to_string(troopType) + " on this panel", this);
        return;
    }
    const int cost = found->second;
    if (Money() < cost) {
        AdController& ads = *AdController::Instance();
        // Set before the request because the placement says only that a troop is wanted, not which
        // type.
        ads.TroopPurchasedType = type;
        ads.WatchRewardedVideo(RewardedAdPlacement::FreeTroop);
        return;
    }
    // Charged before the refresh, so the buttons are judged against the reduced balance.
    Charge(cost);
    RefreshButtons();
    if (PurchaseTroopEvent) PurchaseTroopEvent->Raise(SelectedBuilding, type);
}

void TroopPurchaseUIController::FreeTroopEventCallback(int troopType) {
    // Nothing is charged on this path; the troop is announced just as a bought one is.
    RefreshButtons();
    if (PurchaseTroopEvent) PurchaseTroopEvent->Raise(SelectedBuilding, static_cast<PlayerAIType>(troopType));
}

}  // namespace outpost
