#pragma once

#include <vector>

#include "engine/Callbacks.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Subscription.h"
#include "game/combat/IKillable.h"
#include "game/state/GameEvents.h"

namespace engine {
class Transform;
}

namespace outpost {

/// An enemy vehicle: like a soldier it turns to its target, shows its firing effect and takes
/// the hits addressed to it on the shared health channel, but it has no attack pose, dies by
/// switching itself off and running the calls set in the scene, and never comes back.
class VehicleAIController : public IKillable {
public:
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    SceneObjectEvent* CharacterKilledEvent = nullptr;
    engine::Handle<engine::GameObject> characterModel;  ///< the part that turns
    engine::Handle<engine::GameObject> characterBody;
    engine::Handle<engine::GameObject> objectToEnable;  ///< firing effect, shown while attacking
    engine::Handle<engine::GameObject> enemyUI;         ///< holds the health bar
    int maxHealth = 0;
    int damagePerSecond = 0;
    engine::Callbacks invokeOnDeath;
    engine::Quaternion endRotation;  ///< the facing last computed towards the target
    int CurrentHealth = 0;
    const engine::Transform* startingTransform = nullptr;

    int MaxHealth() const { return maxHealth; }
    int DamagePerSecond() const { return damagePerSecond; }

    void Awake() override;
    void Start() override { InitialAttackState(); }
    void OnDestroy() override { subscriptions_.clear(); }

    /// Attacks when it has a target; otherwise hides the firing effect.
    void InitialAttackState();
    /// Faces the target at once and shows the firing effect.
    virtual void StartAttacking();
    /// Turns the model about the vertical to face the target.
    void RotateTowardsTarget();
    void CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second);
    void CharacterKilledEventCallback(engine::Handle<engine::GameObject> item);
    /// Switches the vehicle and its firing effect off, runs `invokeOnDeath` and hides the bar.
    void KillEnemy() override;
    /// Vehicles stay destroyed.
    void RespawnEnemy() override {}

private:
    std::vector<engine::Subscription> subscriptions_;
    bool down_ = false;  // dead for good: the death calls run once
};

}  // namespace outpost
