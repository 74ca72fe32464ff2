#include "game/combat/EnemyKillable.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/combat/HealthSliderController.h"

namespace outpost {

void EnemyKillable::Awake() {
    if (CharacterHealthDecreasedEvent)
        subscriptions_.push_back(CharacterHealthDecreasedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> first, int second) { CharacterHealthDecreasedEventCallback(first, second); }));
    if (CharacterKilledEvent)
        subscriptions_.push_back(CharacterKilledEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { CharacterKilledEventCallback(item); }));
    ResetHealthBar();
    startingTransform = &transform();
    CurrentHealth = maxHealth;
    // Until a target turns it, the model faces the way it was placed: a corpse of an enemy that
    // never attacked lies that way too, not along the world's axes.
    endRotation = characterModel ? characterModel->transform().rotation() : transform().rotation();
}

void EnemyKillable::InitialAttackState() {
    if (Target) {
        StartAttacking();
    } else if (objectToEnable) {
        objectToEnable->SetActive(false);
    }
}

void EnemyKillable::StartAttacking() {
    RotateTowardsTarget();
    if (objectToEnable) objectToEnable->SetActive(true);
}

void EnemyKillable::RotateTowardsTarget() {
    if (!Target || !characterModel) return;
    const engine::Vector3 from = characterModel->transform().position();
    const engine::Vector3 to = Target->transform().position();
    const engine::Vector3 flat(to.x - from.x, 0, to.z - from.z);
    // A target straight above or below gives no direction: keep the facing there is.
    if (flat.sqrMagnitude() == 0) return;
    endRotation = engine::Quaternion::LookRotation(flat, engine::Vector3::up());
    characterModel->transform().SetRotation(endRotation);
}

void EnemyKillable::CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second) {
    if (first.get() != &gameObject()) return;
    // Heals have no ceiling on enemies.
    if (ApplyHealthChange(CurrentHealth, second, std::numeric_limits<int>::max()) && CharacterKilledEvent)
        CharacterKilledEvent->Raise(&gameObject());
}

void EnemyKillable::CharacterKilledEventCallback(engine::Handle<engine::GameObject> item) {
    if (item.get() == &gameObject()) KillEnemy();
}

void EnemyKillable::ResetHealthBar() {
    if (!enemyUI) return;
    if (auto* bar = enemyUI->GetComponentInChildren<HealthSliderController>(true)) bar->Initialize(maxHealth, gameObject());
}

}  // namespace outpost
