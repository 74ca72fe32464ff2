#include "game/buildings/HealBuildingUIController.h"

#include "engine/Debug.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/state/SaveData.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<HealBuildingUIController>("outpost::HealBuildingUIController")
                              .Base<PurchaseControllerBase>();
}  // namespace

std::optional<int> HealBuildingUIController::UpgradeCost(const SaveData& tables, int level) const {
    return CostAt(tables.healUpgradesData.data, level);
}

void HealBuildingUIController::ShortOfMoney() { engine::Debug::Log("YEAH", this); }

}  // namespace outpost
