#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// The respawn point: on `RespawnEvent` it moves the commander here, keeping the commander's
/// height, and when the event says so gives the commander a new hero.
class RespawnController : public engine::Component {
public:
    BoolEvent* RespawnEvent = nullptr;
    engine::Handle<engine::GameObject> playerGO;  ///< the commander root, found by its tag when created
    const engine::Prefab* heroFollower = nullptr;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }
    void RespawnEventCallback(bool withNewHero);

private:
    /// Switches the commander's mover off around the move, one physics step either side, so the
    /// capsule mover takes the new place instead of pulling the commander back.
    engine::Routine Respawn(bool withNewHero);
    void GiveNewHero(engine::GameObject& commander);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
