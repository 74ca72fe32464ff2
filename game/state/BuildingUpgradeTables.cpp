#include "game/state/BuildingUpgradeTables.h"

namespace outpost {

void from_json(const RecordJson& j, BuildingTroopUpgradeData& r) {
    ReadMember(j, "upgradeCost", r.upgradeCost);
    ReadMember(j, "hasNewUnlock", r.hasNewUnlock);
    int type = 0;
    ReadMember(j, "unitTypeUnlock", type);
    r.unitTypeUnlock = static_cast<PlayerAIType>(type);
    ReadMember(j, "unitCost", r.unitCost);
}
void from_json(const RecordJson& j, BuildingTroopUpgradesData& r) { ReadMember(j, "data", r.data); }

void from_json(const RecordJson& j, BuildingHealthUpgradeData& r) {
    ReadMember(j, "upgradeCost", r.upgradeCost);
    ReadMember(j, "healRate", r.healRate);
}
void from_json(const RecordJson& j, BuildingHealthUpgradesData& r) { ReadMember(j, "data", r.data); }

void from_json(const RecordJson& j, BuildingRTBUpgradeData& r) {
    ReadMember(j, "upgradeCost", r.upgradeCost);
    ReadMember(j, "waitTime", r.waitTime);
}
void from_json(const RecordJson& j, BuildingRTBUpgradesData& r) { ReadMember(j, "data", r.data); }

}  // namespace outpost
