#pragma once

#include "game/buildings/PurchaseControllerBase.h"

namespace outpost {

/// The medical tent's panel: its upgrade, priced from the tent's table.
class HealBuildingUIController : public PurchaseControllerBase {
protected:
    std::optional<int> UpgradeCost(const SaveData& tables, int level) const override;
    void ShortOfMoney() override;
};

}  // namespace outpost
