/*
 * Counts projectile hits as damage and completes the mission once the total reaches
 * missionFinalValue. MissionEntered subscribes to the hit channel, each hit adds objectDamage to
 * totalDamage, and the MissionInProgress routine compares that total with the final value every
 * frame. Hits and work are separate: hits count between entry and exit, while completion also
 * needs the routine to be running. MissionExited ends the counting but keeps the total, so a later
 * entry carries on from it.
 */
#include "game/missions/DiscreteMissionController.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using D = DiscreteMissionController;
const auto registration = engine::RegisterComponent<D>("outpost::DiscreteMissionController")
                              .Base<MissionController>()
                              .Field("missionTarget", &D::missionTarget)
                              .Field("objectDamage", &D::objectDamage).AtLeast(0)
                              .Field("NotifyProjectileReachedTarget", &D::NotifyProjectileReachedTarget)
                              .Field("enemyTarget", &D::enemyTarget)
                              .Field("killableEnemies", &D::killableEnemies);
}  // namespace

void DiscreteMissionController::Awake() {
    MissionController::Awake();
    for (const auto& enemy : killableEnemies) {
        if (!enemy) continue;
        if (enemyTarget) enemy->Target = enemyTarget;
        if (EnemyGroup::FollowMission(*enemy, *this)) engine::Debug::Log(enemy->gameObject().name(), this);
    }
}

// A replay starts the count again; a kept count would complete the mission on its first frame.
void DiscreteMissionController::EnableMission() {
    // Cleared before the base call, because that call invokes InvokeOnEnable and announces the new
    // progress.
    totalDamage = 0;
    MissionController::EnableMission();
}

void DiscreteMissionController::MissionEntered() {
    if (!missionEnabled) return;
    if (!killableEnemies.empty() && !enemyTarget) {
        for (const auto& enemy : killableEnemies) {
            if (!enemy) continue;
            enemy->Target = Player;
            EnemyGroup::FollowMission(*enemy, *this);
            EnemyGroup::StartAttacking(*enemy, false);
        }
    }
    missionActive = true;
    if (MissionEnteredIDEvent) MissionEnteredIDEvent->Raise(missionType, missionID, missionTarget);
    // Assigning drops the subscription of an earlier entry, so a hit is never counted twice.
    if (NotifyProjectileReachedTarget)
        hitSubscription_ = NotifyProjectileReachedTarget->Subscribe([this] { NotifyProjectileReachedTargetCallback(); });
}

void DiscreteMissionController::NotifyProjectileReachedTargetCallback() {
    if (missionActive) totalDamage += objectDamage;
}

// Tests before it waits, so a total that is already high enough finishes on the first step. With a
// final value of 100 and objectDamage 30, three hits show 90; the fourth makes 120 and
// missionCompletion is set to 100.
engine::Routine DiscreteMissionController::MissionInProgress() {
    for (;;) {
        if (totalDamage >= missionFinalValue) {
            missionCompletion = missionFinalValue;
            FinishMission();
            co_return;
        }
        RaiseDamageRate();
        co_await engine::WaitFrame{};
    }
}

// The bars show the damage done so far rather than a counter that stays at 0 until the end.
void DiscreteMissionController::RaiseDamageRate() {
    missionCompletion = std::min(totalDamage, missionFinalValue);
    RaiseCompletionRate();
}

void DiscreteMissionController::MissionExited() {
    MissionController::MissionExited();
    missionActive = false;
    hitSubscription_.Reset();
}

void DiscreteMissionController::OnDestroy() {
    MissionController::OnDestroy();
    // This subscription is held apart from the base's subscriptions_, and its callback captures
    // this, so it has to be dropped here as well.
    hitSubscription_.Reset();
}

}  // namespace outpost
