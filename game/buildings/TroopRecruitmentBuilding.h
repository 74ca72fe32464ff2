#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "game/buildings/BuildingBase.h"

namespace outpost {

/// Where troops are bought: a purchase made on its panel spawns the troop here and adds it to the
/// commander's squad. Visits give the interstitial pacing its opportunities.
class TroopRecruitmentBuilding : public BuildingBase {
public:
    SceneObjectTroopTypeEvent* PurchaseTroopEvent = nullptr;
    engine::Handle<engine::GameObject> playerGO;  ///< the commander, found by its tag when created

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }
    /// Spawns a troop of `troopType` when `building` is this one; other buildings' purchases are
    /// not ours.
    void PurchaseTroopEventCallback(engine::Handle<engine::GameObject> building, PlayerAIType troopType);

protected:
    void CommanderEntered(engine::GameObject& commander) override;
    void CommanderExited(engine::GameObject& commander) override;

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
