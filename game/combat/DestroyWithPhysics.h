#pragma once

#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "game/combat/IKillable.h"

namespace engine {
class Rigidbody;
}

namespace outpost {

/// A destructible prop: killing it sets every rigid body of its hierarchy free and lifts it with
/// an explosion centred on the body itself; a respawn puts its pieces back where they stood when
/// it was created and holds them there.
class DestroyWithPhysics : public IKillable {
public:
    float radius = 5;
    float power = 10;
    float upWardsModifier = 0;
    bool destroyOnEnable = false;  ///< blows apart every time it is enabled
    /// Each direct child with the hidden "dummy" object recording its world position and rotation
    /// and local scale at creation.
    std::vector<std::pair<engine::Handle<engine::GameObject>, engine::Handle<engine::GameObject>>> childsInitialPositions;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void KillEnemy() override;
    /// Puts the pieces back; those that stood still at creation are made kinematic again and lose
    /// their speed, so a restored prop stays put.
    void RespawnEnemy() override;

private:
    std::vector<engine::Handle<engine::Rigidbody>> kinematicAtStart_;
};

}  // namespace outpost
