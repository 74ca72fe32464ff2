/*
 * Keeps one enemy's health and takes it through attack, death and respawn. Health and kill events
 * arrive through subscriptions made in `Awake`, and those naming another object are ignored.
 * Health falling below zero raises the killed event, which comes back through this component's own
 * subscription and runs `KillEnemy`. That hides the model and leaves a cloned corpse, and
 * `RespawnEnemy` restores the model, health and flags with no target set.
 */
#include "game/combat/EnemyAIController.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ObjectCloner.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/HealthSliderController.h"

namespace outpost {
namespace {
using E = EnemyAIController;
const auto registration = engine::RegisterComponent<E>("outpost::EnemyAIController")
                              .Field("Target", &E::Target)
                              .Field("CharacterHealthDecreasedEvent", &E::CharacterHealthDecreasedEvent)
                              .Field("CharacterKilledEvent", &E::CharacterKilledEvent)
                              .Field("characterAnimator", &E::characterAnimator)
                              .Field("characterModel", &E::characterModel)
                              .Field("characterBody", &E::characterBody)
                              .Field("headBody", &E::headBody)
                              .Field("animationState", &E::animationState)
                              .Field("objectToEnable", &E::objectToEnable)
                              .Field("enemyUI", &E::enemyUI)
                              .Field("maxHealth", &E::maxHealth).AtLeast(0)
                              .Field("damagePerSecond", &E::damagePerSecond).AtLeast(0)
                              .Method("StartAttacking", &E::StartAttacking)
                              .Method("KillEnemy", &E::KillEnemy)
                              .Method("RespawnEnemy", &E::RespawnEnemy);

constexpr float kCorpseBlast = 5;
constexpr float kCorpseBlastRadius = 5;
}  // namespace

void EnemyAIController::Awake() {
    // The callbacks capture `this`, so the subscriptions are held in a member and last no longer
    // than the component.
    if (CharacterHealthDecreasedEvent)
        subscriptions_.push_back(CharacterHealthDecreasedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> first, int second) { CharacterHealthDecreasedEventCallback(first, second); }));
    if (CharacterKilledEvent)
        subscriptions_.push_back(CharacterKilledEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { CharacterKilledEventCallback(item); }));
    ResetHealthBar();
    startingTransform = &transform();
    CurrentHealth = maxHealth;
    // Until a target turns it, the figure faces the way it was placed: a corpse of an enemy that
    // never attacked lies that way too, not along the world's axes.
    endRotation = characterModel ? characterModel->transform().rotation() : transform().rotation();
}

// Without a target the attack object is switched off, which is the path a respawn takes.
void EnemyAIController::InitialAttackState() {
    if (Target) {
        StartAttacking();
    } else if (objectToEnable) {
        objectToEnable->SetActive(false);
    }
}

void EnemyAIController::StartAttacking() {
    // Does nothing without a target or model; the attack object and animation below are still
    // switched on.
    RotateTowardsTarget();
    if (objectToEnable) objectToEnable->SetActive(true);
    if (characterAnimator && !animationState.empty()) characterAnimator->SetBool(animationState, true);
}

void EnemyAIController::RotateTowardsTarget() {
    if (!Target || !characterModel) return;
    const engine::Vector3 from = characterModel->transform().position();
    const engine::Vector3 to = Target->transform().position();
    // Dropping the height keeps the figure upright: from (0, 0, 0) to a target at (3, 5, 4) it
    // faces along (3, 0, 4).
    const engine::Vector3 flat(to.x - from.x, 0, to.z - from.z);
    // A target straight above or below gives no direction: keep the facing there is.
    if (flat.sqrMagnitude() == 0) return;
    // Stored as well as applied, because death and respawn turn the body to this same rotation.
    endRotation = engine::Quaternion::LookRotation(flat, engine::Vector3::up());
    characterModel->transform().SetRotation(endRotation);
}

// `second` is the amount lost, so a negative value heals: 50 health with -20 gives 70.
void EnemyAIController::CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second) {
    if (first.get() != &gameObject()) return;
    // In 64 bits: a huge heal or hit must not wrap around. Heals have no ceiling here.
    const long long result = static_cast<long long>(CurrentHealth) - second;
    // With 10 health, a hit of 10 leaves 0 and raises nothing, while a hit of 11 gives -1, which
    // is stored as 0 and announces the death.
    if (result < 0) {
        CurrentHealth = 0;
        IsDead = true;
        if (CharacterKilledEvent) CharacterKilledEvent->Raise(&gameObject());
    } else {
        // The upper limit only keeps the 64-bit result within `int`; it is not `maxHealth`.
        CurrentHealth = static_cast<int>(std::min<long long>(result, std::numeric_limits<int>::max()));
    }
}

void EnemyAIController::CharacterKilledEventCallback(engine::Handle<engine::GameObject> item) {
    if (item.get() == &gameObject()) KillEnemy();
}

void EnemyAIController::KillEnemy() {
    IsDead = true;
    // Hits on an enemy already down announce its death again; it has one corpse per death.
    if (down_) return;
    // `IsDead` could not serve as this guard, since the health callback sets it before the killed
    // event leads here.
    down_ = true;
    // Turned before the corpse is made, because the clone copies the body's pose.
    if (characterBody) characterBody->transform().SetRotation(endRotation);
    if (characterModel) characterModel->SetActive(false);
    LeaveCorpse();
    if (enemyUI) enemyUI->SetActive(false);
}

// Clones the body in place under the same parent, then pushes the first rigid body found in the
// clone away from the head. Without a body there is no corpse, and without a head or rigid body
// the corpse gets no push.
void EnemyAIController::LeaveCorpse() {
    engine::GameObject* body = characterBody.get();
    if (!body) return;
    const engine::Transform& pose = body->transform();
    engine::GameObject& corpse = engine::ObjectCloner::Clone(*body, pose.position(), pose.rotation(), body->parent());
    corpse.SetName("CloneBody");
    // Switched on explicitly, so the corpse shows even if the body it was cloned from is inactive.
    corpse.SetActive(true);
    auto* push = corpse.GetComponentInChildren<engine::Rigidbody>(true);
    if (push && headBody)
        push->AddExplosionForce(kCorpseBlast, headBody->transform().position(), kCorpseBlastRadius, 0,
                                engine::ForceMode::Force);
}

void EnemyAIController::RespawnEnemy() {
    if (characterBody) characterBody->transform().SetRotation(endRotation);
    if (characterModel) {
        // `startingTransform` points at this object's live transform, so the model returns to
        // where the object stands at respawn, not to a pose saved in `Awake`.
        const engine::Transform& start = startingTransform ? *startingTransform : transform();
        characterModel->transform().SetPositionAndRotation(start.position(), start.rotation());
        characterModel->SetActive(true);
    }
    CurrentHealth = maxHealth;
    ResetHealthBar();
    // Must come before `InitialAttackState`, which would otherwise resume the attack on the old
    // target.
    Target.reset();
    IsDead = false;
    // Lets the next death leave a corpse again.
    down_ = false;
    InitialAttackState();
    if (enemyUI) enemyUI->SetActive(true);
}

void EnemyAIController::ResetHealthBar() {
    if (!enemyUI) return;
    // The search includes inactive children, since a respawn resets the bar before `enemyUI` is
    // switched back on.
    if (auto* bar = enemyUI->GetComponentInChildren<HealthSliderController>(true)) bar->Initialize(maxHealth, gameObject());
}

}  // namespace outpost
