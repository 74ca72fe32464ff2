#pragma once

#include <vector>

#include "game/squad/PlayerAIType.h"

namespace outpost {

// The three building tables: row i holds level i and the price of going to level i + 1.

struct BuildingTroopUpgradeData {
    int upgradeCost = 0;
    bool hasNewUnlock = false;
    PlayerAIType unitTypeUnlock = PlayerAIType::Hero;
    int unitCost = 0;
};
struct BuildingTroopUpgradesData {
    std::vector<BuildingTroopUpgradeData> data;
};

struct BuildingHealthUpgradeData {
    int upgradeCost = 0;
    int healRate = 0;
};
struct BuildingHealthUpgradesData {
    std::vector<BuildingHealthUpgradeData> data;
};

struct BuildingRTBUpgradeData {
    int upgradeCost = 0;
    int waitTime = 0;
};
struct BuildingRTBUpgradesData {
    std::vector<BuildingRTBUpgradeData> data;
};

}  // namespace outpost
