#pragma once

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Subscription.h"
#include "game/combat/IKillable.h"
#include "game/state/GameEvents.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

namespace outpost {

/// An enemy soldier standing in a mission area. It does no damage by itself: the mission turns
/// it to its target, sums its damage and addresses hits to it on the shared health channel. At
/// death its live figure is hidden and a copy of its ragdoll body is left in the scene, blown
/// over from the head; a replay brings the figure back at full health.
class EnemyAIController : public IKillable {
public:
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    SceneObjectEvent* CharacterKilledEvent = nullptr;
    engine::Handle<engine::Animator> characterAnimator;
    engine::Handle<engine::GameObject> characterModel;  ///< the live figure
    engine::Handle<engine::GameObject> characterBody;   ///< inactive ragdoll body, copied at each death
    engine::Handle<engine::Rigidbody> headBody;         ///< inside the body: where the blast starts
    std::string animationState;                         ///< animator flag of the attack pose; empty for none
    engine::Handle<engine::GameObject> objectToEnable;  ///< firing effect, shown while attacking
    engine::Handle<engine::GameObject> enemyUI;         ///< holds the health bar
    int maxHealth = 0;
    int damagePerSecond = 0;
    engine::Quaternion endRotation;  ///< the facing last computed towards the target
    int CurrentHealth = 0;
    const engine::Transform* startingTransform = nullptr;  ///< where the figure returns to

    int MaxHealth() const { return maxHealth; }
    int DamagePerSecond() const { return damagePerSecond; }

    void Awake() override;
    void Start() override { InitialAttackState(); }
    void OnDestroy() override { subscriptions_.clear(); }

    /// Attacks when it has a target; otherwise hides the firing effect.
    void InitialAttackState();
    /// Faces the target at once, shows the firing effect and the attack pose.
    virtual void StartAttacking();
    /// Turns the figure about the vertical to face the target.
    void RotateTowardsTarget();
    void CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second);
    void CharacterKilledEventCallback(engine::Handle<engine::GameObject> item);
    /// Hides the figure and its bar and leaves a corpse named "CloneBody" under the body's parent.
    void KillEnemy() override;
    /// Brings the figure back where the enemy stands, at full health, without a target.
    void RespawnEnemy() override;

private:
    void ResetHealthBar();
    void LeaveCorpse();

    std::vector<engine::Subscription> subscriptions_;
    bool down_ = false;  // the figure is hidden and its corpse left, until the next respawn
};

}  // namespace outpost
