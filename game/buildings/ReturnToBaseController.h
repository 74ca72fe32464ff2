#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "game/buildings/BuildingBase.h"

namespace outpost {

/// The return-to-base point: an evacuation puts the commander (and, when asked, the squad) here,
/// then the point cools down for its level's wait time.
class ReturnToBaseController : public BuildingBase {
public:
    BoolEvent* RTBEvent = nullptr;
    engine::Handle<engine::GameObject> playerGO;  ///< the commander, found by its tag when created
    int respawnTime = 0;                          ///< seconds of cool-down at this level
    engine::Handle<engine::GameObject> spawnPoint;
    int CurrentRespawnTime = 0;  ///< seconds left of the cool-down; 0 when ready

    /// How far below the commander the hero stands after an evacuation.
    static constexpr float kHeroBelowCommander = 1.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override { subscriptions_.clear(); }
    void RespawnEventCallback(bool withFollowers);

private:
    /// Switches the commander's mover off around the move, one physics step either side, so the
    /// capsule mover takes the new place instead of pulling the commander back.
    engine::Routine ResetPosition(bool withFollowers);
    /// Each evacuation starts a count-down of its own; overlapping ones both write the time left.
    engine::Routine WaitUntilEnable();
    int WaitTime() const;

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
