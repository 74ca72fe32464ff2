#pragma once

#include "engine/Callbacks.h"
#include "game/combat/EnemyKillable.h"

namespace outpost {

/// An enemy vehicle: like a soldier it turns to its target, shows its firing effect and takes
/// the hits addressed to it on the shared health channel, but it has no attack pose, dies by
/// switching itself off and running the calls set in the scene, and never comes back.
class VehicleAIController : public EnemyKillable {
public:
    engine::Callbacks invokeOnDeath;

    /// Switches the vehicle and its firing effect off, runs `invokeOnDeath` and hides the bar.
    void KillEnemy() override;
    /// Vehicles stay destroyed.
    void RespawnEnemy() override {}
};

}  // namespace outpost
