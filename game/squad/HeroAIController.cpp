/*
 * Adapts the troop behaviour to a figure that is carried by its parent. It fetches no agent and
 * starts no follow routine; being told to follow merely switches Update on, which then picks the
 * animation.
 */
#include "game/squad/HeroAIController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/CharacterController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<HeroAIController>("outpost::HeroAIController")
                              .Base<PlayerAIController>()
                              .Field("isEnabled", &HeroAIController::isEnabled);
}  // namespace

// The hero has no agent of its own to fetch.
void HeroAIController::OnEnable() {}

void HeroAIController::StartFollowing() { isEnabled = true; }

void HeroAIController::StopFollowing() {}

void HeroAIController::KillEnemy() {
    // Cleared before the base call so that Update cannot set the animator flags again after the
    // figure is down.
    isEnabled = false;
    PlayerAIController::KillEnemy();
}

void HeroAIController::Update() {
    if (!isEnabled) return;
    if (inMission || isVehicle) {
        if (!missionActionAnimation.empty()) SetAnimatorFlag(missionActionAnimation, true);
        return;
    }
    // The figure has no motion of its own, so running is read from the controller on its parent;
    // without a parent or controller it shows as standing.
    auto* root = transform().parent();
    auto* mover = root ? root->gameObject().GetComponent<engine::CharacterController>() : nullptr;
    SetAnimatorFlag("IsRunning", mover && mover->velocity().magnitude() > 0.1f);
}

}  // namespace outpost
