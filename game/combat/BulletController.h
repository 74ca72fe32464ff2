#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// Flies one pooled projectile from the moment its object is activated: along a straight path
/// interpolated on physics steps, or as a physics throw. A hit on anything not tagged
/// `tagToCheck` shows the impact, notifies and deactivates the projectile, which ends the flight.
/// A straight flight that ends without a hit bursts (when it explodes) only where its path meets
/// a solid collider, such as the ground, never in mid-air.
class BulletController : public engine::Component {
public:
    float bulletSpeed = 20;
    engine::Vector3 direction = engine::Vector3::forward();
    float bulletDistance = 20;
    /// Most random change per axis of the direction.
    float spread = 0.1f;
    const engine::Prefab* hitImpactTemplate = nullptr;
    bool shouldExplode = false;
    std::string tagToCheck;
    VoidEvent* NotifyProjectileReachedTarget = nullptr;
    bool directFire = false;
    bool parabolicMovement = false;
    float upwardsModifier = 0;
    /// Set by the launcher for each launch.
    bool ShouldFire = false;
    /// The current flight has raised its notification.
    bool alreadyTriggered = false;
    engine::Handle<engine::Rigidbody> body;

    /// Seconds an impact effect stays out of the pool.
    static constexpr float kImpactSeconds = 1.0f;

    engine::Vector3 Direction() const { return direction; }
    void SetDirection(engine::Vector3 d) { direction = d; }
    engine::Rigidbody* Body() const { return body.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnCollisionEnter(engine::GameObject& other) override;

    /// The flight; started by activation. Virtual so that a derived projectile flies its own way.
    virtual engine::Routine MoveToTarget();

private:
    engine::Routine StraightFlight(engine::Vector3 start, engine::Vector3 end, float rate);
    engine::Routine Throw(engine::Vector3 start, float rate);
    void Hit(engine::GameObject& other);
    /// Raises the notification unless this flight already did.
    void NotifyOnce();
    void ShowImpact();
    void ShowImpactAt(engine::Vector3 at);
    /// The burst of a flight that hit nothing, where the path from `start` to `end` first meets a
    /// solid collider it would hit; none when it meets nothing.
    void ShowMissImpact(engine::Vector3 start, engine::Vector3 end);
};

}  // namespace outpost
