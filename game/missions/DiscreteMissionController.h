#pragma once

#include "engine/Subscription.h"
#include "game/missions/EnemyGroup.h"
#include "game/missions/MissionController.h"

namespace outpost {

/// A mission completed by hits instead of time: every projectile that reaches its target while
/// the commander is in the zone adds `objectDamage`, and work completes the mission once the
/// damage reaches the final value.
class DiscreteMissionController : public MissionController {
public:
    // Set in the scene.
    engine::Handle<engine::GameObject> missionTarget;  ///< sent with the entered event
    int objectDamage = 0;
    VoidEvent* NotifyProjectileReachedTarget = nullptr;
    engine::Handle<engine::GameObject> enemyTarget;  ///< optional; the player when unset
    EnemyGroup::List killableEnemies;

    int totalDamage = 0;
    bool missionActive = false;  ///< from entry to exit: only then do hits count

    int TotalDamage() const { return totalDamage; }

    void Awake() override;
    void EnableMission() override;
    engine::Routine MissionInProgress() override;
    void MissionEntered() override;
    void MissionExited() override;
    void OnDestroy() override;

    void NotifyProjectileReachedTargetCallback();

private:
    void RaiseDamageRate();

    engine::Subscription hitSubscription_;
};

}  // namespace outpost
