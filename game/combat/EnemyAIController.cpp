#include "game/combat/EnemyAIController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ObjectCloner.h"
#include "engine/physics/Rigidbody.h"

namespace outpost {
namespace {
using E = EnemyAIController;
const auto registration = EnemyKillable::Registered(engine::RegisterComponent<E>("outpost::EnemyAIController"), [](auto& own) {
    own.Field("characterAnimator", &E::characterAnimator)
        .Field("characterModel", &E::characterModel)
        .Field("characterBody", &E::characterBody)
        .Field("headBody", &E::headBody)
        .Field("animationState", &E::animationState);
});

constexpr float kCorpseBlast = 5;
constexpr float kCorpseBlastRadius = 5;
}  // namespace

void EnemyAIController::StartAttacking() {
    EnemyKillable::StartAttacking();
    if (characterAnimator && !animationState.empty()) characterAnimator->SetBool(animationState, true);
}

void EnemyAIController::KillEnemy() {
    IsDead = true;
    // Hits on an enemy already down announce its death again; it has one corpse per death.
    if (down_) return;
    down_ = true;
    if (characterBody) characterBody->transform().SetRotation(endRotation);
    if (characterModel) characterModel->SetActive(false);
    LeaveCorpse();
    if (enemyUI) enemyUI->SetActive(false);
}

void EnemyAIController::LeaveCorpse() {
    engine::GameObject* body = characterBody.get();
    if (!body) return;
    const engine::Transform& pose = body->transform();
    engine::GameObject& corpse = engine::ObjectCloner::Clone(*body, pose.position(), pose.rotation(), body->parent());
    corpse.SetName("CloneBody");
    corpse.SetActive(true);
    auto* push = corpse.GetComponentInChildren<engine::Rigidbody>(true);
    if (push && headBody)
        push->AddExplosionForce(kCorpseBlast, headBody->transform().position(), kCorpseBlastRadius, 0,
                                engine::ForceMode::Force);
}

void EnemyAIController::RespawnEnemy() {
    if (characterBody) characterBody->transform().SetRotation(endRotation);
    if (characterModel) {
        const engine::Transform& start = startingTransform ? *startingTransform : transform();
        characterModel->transform().SetPositionAndRotation(start.position(), start.rotation());
        characterModel->SetActive(true);
    }
    CurrentHealth = maxHealth;
    ResetHealthBar();
    Target.reset();
    IsDead = false;
    down_ = false;
    InitialAttackState();
    if (enemyUI) enemyUI->SetActive(true);
}

}  // namespace outpost
