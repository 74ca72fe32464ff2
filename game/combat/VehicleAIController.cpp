/*
 * Runs an enemy vehicle from placement to destruction. Awake subscribes to the two shared channels
 * and fills health and bar; Start then attacks if a target is already set. A hit that takes health
 * below zero raises the killed channel, and this vehicle's own subscription to that channel leads
 * on to KillEnemy. KillEnemy can also be called directly, and the flag down_ makes its effects
 * happen once whichever way it is reached.
 */
#include "game/combat/VehicleAIController.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/combat/HealthSliderController.h"

namespace outpost {
namespace {
using V = VehicleAIController;
const auto registration = engine::RegisterComponent<V>("outpost::VehicleAIController")
                              .Field("Target", &V::Target)
                              .Field("CharacterHealthDecreasedEvent", &V::CharacterHealthDecreasedEvent)
                              .Field("CharacterKilledEvent", &V::CharacterKilledEvent)
                              .Field("characterModel", &V::characterModel)
                              .Field("characterBody", &V::characterBody)
                              .Field("objectToEnable", &V::objectToEnable)
                              .Field("enemyUI", &V::enemyUI)
                              .Field("maxHealth", &V::maxHealth).AtLeast(0)
                              .Field("damagePerSecond", &V::damagePerSecond).AtLeast(0)
                              .Field("invokeOnDeath", &V::invokeOnDeath)
                              .Method("StartAttacking", &V::StartAttacking)
                              .Method("KillEnemy", &V::KillEnemy)
                              .Method("RespawnEnemy", &V::RespawnEnemy);
}  // namespace

void VehicleAIController::Awake() {
    if (CharacterHealthDecreasedEvent)
        subscriptions_.push_back(CharacterHealthDecreasedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> first, int second) { CharacterHealthDecreasedEventCallback(first, second); }));
    if (CharacterKilledEvent)
        subscriptions_.push_back(CharacterKilledEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { CharacterKilledEventCallback(item); }));
    if (enemyUI) {
        if (auto* bar = enemyUI->GetComponentInChildren<HealthSliderController>(true)) bar->Initialize(maxHealth, gameObject());
    }
    // Points at the live transform and is no snapshot: if the vehicle moves, the position read
    // through it moves too.
    startingTransform = &transform();
    CurrentHealth = maxHealth;
    // Gives endRotation a usable value before any target has turned the model; without a model the
    // vehicle's own rotation stands in.
    endRotation = characterModel ? characterModel->transform().rotation() : transform().rotation();
}

void VehicleAIController::InitialAttackState() {
    if (Target) {
        StartAttacking();
    } else if (objectToEnable) {
        objectToEnable->SetActive(false);
    }
}

void VehicleAIController::StartAttacking() {
    // Turns once per call. A target that moves afterwards is not followed until this or
    // RotateTowardsTarget is called again.
    RotateTowardsTarget();
    if (objectToEnable) objectToEnable->SetActive(true);
}

void VehicleAIController::RotateTowardsTarget() {
    if (!Target || !characterModel) return;
    const engine::Vector3 from = characterModel->transform().position();
    const engine::Vector3 to = Target->transform().position();
    // Height is dropped so the model turns without tilting: from (0, 1, 0) to a target at (3, 5,
    // 4) the direction is (3, 0, 4).
    const engine::Vector3 flat(to.x - from.x, 0, to.z - from.z);
    // A target straight above or below gives no direction: keep the facing there is.
    if (flat.sqrMagnitude() == 0) return;
    endRotation = engine::Quaternion::LookRotation(flat, engine::Vector3::up());
    characterModel->transform().SetRotation(endRotation);
}

void VehicleAIController::CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second) {
    // The channel carries changes for every character, so those naming another object are ignored.
    if (first.get() != &gameObject()) return;
    // In 64 bits: a huge heal or hit must not wrap around. Heals have no ceiling here.
    const long long result = static_cast<long long>(CurrentHealth) - second;
    // Exactly zero is still alive: at health 100 a hit of 100 leaves 0, while a hit of 101 gives
    // -1 and kills.
    if (result < 0) {
        CurrentHealth = 0;
        // Set before the raise, so listeners on the killed channel already see the vehicle as
        // dead.
        IsDead = true;
        if (CharacterKilledEvent) CharacterKilledEvent->Raise(&gameObject());
    } else {
        // The limit is the int range, not maxHealth: a change of -50 at health 100 gives 150 even
        // if maxHealth is 100.
        CurrentHealth = static_cast<int>(std::min<long long>(result, std::numeric_limits<int>::max()));
    }
}

void VehicleAIController::CharacterKilledEventCallback(engine::Handle<engine::GameObject> item) {
    if (item.get() == &gameObject()) KillEnemy();
}

void VehicleAIController::KillEnemy() {
    // Set ahead of the early return so that a direct call, which skips the health channel, also
    // counts as a death.
    IsDead = true;
    if (down_) return;
    // Set before invokeOnDeath runs: if one of those calls leads back here, it stops at the check
    // above instead of running the death calls again.
    down_ = true;
    gameObject().SetActive(false);
    if (objectToEnable) objectToEnable->SetActive(false);
    invokeOnDeath.Invoke();
    if (enemyUI) enemyUI->SetActive(false);
}

}  // namespace outpost
