#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Subscription.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/combat/IKillable.h"
#include "game/state/GameEvents.h"

namespace engine {
class Transform;
}

namespace outpost {

/// What enemy soldiers and vehicles share: they face their target at once, show a firing effect
/// while attacking, and take the hits addressed to them on the shared health channel, dying below
/// zero. Heals have no ceiling here. How each one dies and comes back is its own.
class EnemyKillable : public IKillable {
public:
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    SceneObjectEvent* CharacterKilledEvent = nullptr;
    engine::Handle<engine::GameObject> characterModel;  ///< the part that turns towards the target
    engine::Handle<engine::GameObject> characterBody;
    engine::Handle<engine::GameObject> objectToEnable;  ///< firing effect, shown while attacking
    engine::Handle<engine::GameObject> enemyUI;         ///< holds the health bar
    int maxHealth = 0;
    int damagePerSecond = 0;
    engine::Quaternion endRotation;  ///< the facing last computed towards the target
    int CurrentHealth = 0;
    const engine::Transform* startingTransform = nullptr;  ///< where the enemy stands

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

    /// Registers the fields both kinds place from documents, in their common order; `between`
    /// adds the kind's own fields after the channels.
    template <class T, class Between>
    static engine::ComponentRegistration<T> Registered(engine::ComponentRegistration<T> registration, Between between) {
        registration.Field("Target", &T::Target)
            .Field("CharacterHealthDecreasedEvent", &T::CharacterHealthDecreasedEvent)
            .Field("CharacterKilledEvent", &T::CharacterKilledEvent);
        between(registration);
        return registration.Field("objectToEnable", &T::objectToEnable)
            .Field("enemyUI", &T::enemyUI)
            .Field("maxHealth", &T::maxHealth).AtLeast(0)
            .Field("damagePerSecond", &T::damagePerSecond).AtLeast(0)
            .Method("StartAttacking", &T::StartAttacking)
            .Method("KillEnemy", &T::KillEnemy)
            .Method("RespawnEnemy", &T::RespawnEnemy);
    }

protected:
    void ResetHealthBar();

    bool down_ = false;  // dead, and its death already played out: repeated killed events do nothing

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
