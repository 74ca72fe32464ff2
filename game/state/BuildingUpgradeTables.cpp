/*
 * Registers the three building tables and their row types with the engine, giving the integer
 * columns a lower bound of zero. Statics in one file initialize from top to bottom, so each row
 * type is registered before the table whose vector holds it.
 */
#include "game/state/BuildingUpgradeTables.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// unitTypeUnlock defaults to Hero, a real troop type, so hasNewUnlock is what tells a row with no
// unlock apart from one that unlocks Hero.
const auto troopRow = engine::RegisterRecord<BuildingTroopUpgradeData>("outpost::BuildingTroopUpgradeData")
                          .Field("upgradeCost", &BuildingTroopUpgradeData::upgradeCost).AtLeast(0)
                          .Field("hasNewUnlock", &BuildingTroopUpgradeData::hasNewUnlock)
                          .Field("unitTypeUnlock", &BuildingTroopUpgradeData::unitTypeUnlock)
                          .Field("unitCost", &BuildingTroopUpgradeData::unitCost).AtLeast(0);
const auto troopTable = engine::RegisterRecord<BuildingTroopUpgradesData>("outpost::BuildingTroopUpgradesData")
                            .Field("data", &BuildingTroopUpgradesData::data);
// Row 2 holds the healRate of level 2, while its upgradeCost is the price of reaching level 3.
const auto healthRow = engine::RegisterRecord<BuildingHealthUpgradeData>("outpost::BuildingHealthUpgradeData")
                           .Field("upgradeCost", &BuildingHealthUpgradeData::upgradeCost).AtLeast(0)
                           .Field("healRate", &BuildingHealthUpgradeData::healRate).AtLeast(0);
const auto healthTable = engine::RegisterRecord<BuildingHealthUpgradesData>("outpost::BuildingHealthUpgradesData")
                             .Field("data", &BuildingHealthUpgradesData::data);
const auto rtbRow = engine::RegisterRecord<BuildingRTBUpgradeData>("outpost::BuildingRTBUpgradeData")
                        .Field("upgradeCost", &BuildingRTBUpgradeData::upgradeCost).AtLeast(0)
                        .Field("waitTime", &BuildingRTBUpgradeData::waitTime).AtLeast(0);
const auto rtbTable = engine::RegisterRecord<BuildingRTBUpgradesData>("outpost::BuildingRTBUpgradesData")
                          .Field("data", &BuildingRTBUpgradesData::data);
}  // namespace
}  // namespace outpost
