#pragma once

#include <map>

#include "game/buildings/PurchaseControllerBase.h"
#include "game/state/SceneDictionaries.h"

namespace outpost {

/// The recruitment building's panel: one buy button per troop type, each available from the
/// table row that unlocks it, plus the building's upgrade.
class TroopPurchaseUIController : public PurchaseControllerBase {
public:
    SceneObjectTroopTypeEvent* PurchaseTroopEvent = nullptr;
    IntEvent* FreeTroopEvent = nullptr;  ///< carries a troop type
    int currentUpgradeCost = 0;
    std::map<PlayerAIType, int> troopCost;  ///< filled from the table at each refresh
    PlayerAITypeBuyButtonDataDictionary troopBuyButton;

    void Awake() override;
    void RefreshButtons() override;
    /// Buys a troop for money, or asks for a rewarded ad when the money does not reach it.
    void PurchaseUnit(int troopType);
    void FreeTroopEventCallback(int troopType);

protected:
    std::optional<int> UpgradeCost(const SaveData& tables, int level) const override;

private:
    void RefreshTroopButtons();
};

}  // namespace outpost
