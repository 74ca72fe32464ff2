/*
 * Drives one troop through fighting at a post, following a target, leaving and dying. Joining and
 * leaving stop the troop's current activity and then raise an event, and whoever listens decides
 * on squad membership and calls StartFollowing. While following, a routine feeds the target's
 * position to the agent and Update adjusts speed and animation. Health events are heard by each
 * subscribed troop, so the callbacks first check that the event is about their own object.
 */
#include "game/squad/PlayerAIController.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/PathfindingAgent.h"
#include "game/combat/HealthSliderController.h"
#include "game/squad/CharacterAimMissionController.h"
#include "game/squad/VehicleAimMissionController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using P = PlayerAIController;
const auto registration = engine::RegisterComponent<P>("outpost::PlayerAIController")
                              .Field("Target", &P::Target)
                              .Field("FollowerAddedEvent", &P::FollowerAddedEvent)
                              .Field("FollowerRemovedEvent", &P::FollowerRemovedEvent)
                              .Field("CharacterHealthDecreasedEvent", &P::CharacterHealthDecreasedEvent)
                              .Field("CharacterKilledEvent", &P::CharacterKilledEvent)
                              .Field("PlayerRankUpdatedEvent", &P::PlayerRankUpdatedEvent)
                              .Field("unitType", &P::unitType)
                              .Field("missionActionAnimation", &P::missionActionAnimation)
                              .Field("shooterObject", &P::shooterObject)
                              .Field("missionRepeatFrequency", &P::missionRepeatFrequency).AtLeast(0)
                              .Field("inMission", &P::inMission)
                              .Field("animator", &P::animator)
                              .Field("isVehicle", &P::isVehicle)
                              .Field("healthUI", &P::healthUI)
                              .Field("maxHealth", &P::maxHealth).AtLeast(0)
                              .Field("damagePerSecond", &P::damagePerSecond).AtLeast(0)
                              .Field("troopRagdoll", &P::troopRagdoll)
                              .Field("troopAI", &P::troopAI)
                              .Field("minimumDistance", &P::minimumDistance).AtLeast(0)
                              .Field("ShouldNotBeAddedToParty", &P::ShouldNotBeAddedToParty)
                              .Method("JoinParty", &P::JoinParty)
                              .Method("LeaveParty", &P::LeaveParty)
                              .Method("KillEnemy", &P::KillEnemy)
                              .Method("RespawnEnemy", &P::RespawnEnemy);
}  // namespace

void PlayerAIController::Awake() {
    // UpdatePlayerRank overwrites maxHealth and damagePerSecond. Scaling from these stored values
    // keeps repeated updates from multiplying an already raised result.
    templateMaxHealth_ = maxHealth;
    templateDamagePerSecond_ = damagePerSecond;
    if (CharacterHealthDecreasedEvent)
        subscriptions_.push_back(CharacterHealthDecreasedEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> first, int second) { CharacterHealthDecreasedEventCallback(first, second); }));
    if (CharacterKilledEvent)
        subscriptions_.push_back(CharacterKilledEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { CharacterKilledEventCallback(item); }));
    if (unitType == PlayerAIType::Hero && PlayerRankUpdatedEvent)
        subscriptions_.push_back(
            PlayerRankUpdatedEvent->Subscribe([this](const std::string& item) { PlayerRankUpdatedEventCallback(item); }));
    // A troop that begins in a mission fights where it stands until JoinParty stops the routine.
    if (inMission && !missionActionAnimation.empty()) {
        SetAnimatorFlag(missionActionAnimation, true);
        StartRoutine("StartAttacking", StartAttacking());
    }
    CurrentHealth = maxHealth;
    ResetHealthBar();
}

void PlayerAIController::OnDestroy() {
    // The handler's callback captures this, just like the subscriptions, so it is released here as
    // well.
    searchPathHandler_ = {};
    subscriptions_.clear();
}

void PlayerAIController::OnEnable() {
    ai = GetComponent<engine::PathfindingAgent>();
    // Update raises maxSpeed with distance, so the base speed it scales from is kept apart.
    if (ai) aiSpeed = ai->maxSpeed;
}

void PlayerAIController::PlayerRankUpdatedEventCallback(const std::string& /*item*/) { UpdatePlayerRank(); }

// Adds up the rates of all rows up to and including the current rank and scales the template
// values by one plus that sum, rounding up. With health rates 0.25 and 0.5, rank 1 and a template
// of 10, the factor is 1.75 and 17.5 becomes 18. It also refills health to the new maximum.
void PlayerAIController::UpdatePlayerRank() {
    auto* save = SaveSystem::Instance();
    if (!save || !save->saveData) return;
    const auto& ranks = save->saveData->playerDamageModifierPerRank.data;
    int rank = save->saveData->playerRank;
    if (rank < 0 || rank >= static_cast<int>(ranks.size())) {
        // A table shorter than the saved rank would read past its end; scale by what it holds.
        engine::Debug::LogError("rank " + std::to_string(rank) + " has no row in the rank table", this);
        // With three rows, rank 7 becomes 2. A negative rank or an empty table gives -1, so the
        // loop below adds nothing and the factors stay 1.
        rank = std::clamp(rank, -1, static_cast<int>(ranks.size()) - 1);
    }
    float damageSum = 0;
    float healthSum = 0;
    for (int i = 0; i <= rank; ++i) {
        damageSum += ranks[static_cast<std::size_t>(i)].damageRate;
        healthSum += ranks[static_cast<std::size_t>(i)].healthRate;
    }
    const float damageFactor = 1.0f + damageSum;
    const float healthFactor = 1.0f + healthSum;
    maxHealth = static_cast<int>(std::ceil(healthFactor * static_cast<float>(templateMaxHealth_)));
    damagePerSecond = static_cast<int>(std::ceil(damageFactor * static_cast<float>(templateDamagePerSecond_)));
    CurrentHealth = maxHealth;
    ResetHealthBar();
}

void PlayerAIController::CharacterKilledEventCallback(engine::Handle<engine::GameObject> item) {
    if (item.get() == &gameObject()) KillEnemy();
}

void PlayerAIController::CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second) {
    if (first.get() != &gameObject()) return;
    // Healing never goes past the maximum.
    if (ApplyHealthChange(CurrentHealth, second, maxHealth) && CharacterKilledEvent) CharacterKilledEvent->Raise(&gameObject());
}

// May be called again for a troop that already follows, as happens on each change of the squad:
// the handler is replaced and the old routine stopped, so that two never run side by side. Update
// also runs on the agent's path searches, which refreshes its speed then too.
void PlayerAIController::StartFollowing() {
    if (ai) searchPathHandler_ = ai->onSearchPath.Subscribe([this] { Update(); });
    StopRoutine("FollowTarget");
    StartRoutine("FollowTarget", FollowTarget());
}

void PlayerAIController::StopFollowing() {
    searchPathHandler_ = {};
    StopRoutine("FollowTarget");
}

// Sends the destination again every frame because the target may move. Target is read on each
// pass, so a new one takes effect without a restart.
engine::Routine PlayerAIController::FollowTarget() {
    co_await engine::WaitFrame{};
    for (;;) {
        if (Target && ai) ai->SetDestination(Target->transform().position());
        co_await engine::WaitFrame{};
    }
}

// Toggles the shooter for ever, waiting before each change and beginning with off: at a frequency
// of 2 it goes off after 2 seconds, on after 4 and off after 6.
engine::Routine PlayerAIController::StartAttacking() {
    for (bool on = false;; on = !on) {
        co_await engine::WaitSeconds{missionRepeatFrequency};
        SetShooterActive(on);
    }
}

void PlayerAIController::Update() {
    if (inMission || isVehicle) {
        if (!missionActionAnimation.empty()) SetAnimatorFlag(missionActionAnimation, true);
    } else {
        SetAnimatorFlag("IsRunning", ai && ai->velocity().magnitude() > 0.1f);
    }
    if (Target && ai) {
        const float d = engine::Vector3::Distance(transform().position(), Target->transform().position());
        // Stragglers speed up in proportion to their distance: with a base speed of 4 and a
        // minimum distance of 2, a troop 5 away gets 10. At exactly 2 both branches give 4, so the
        // speed does not jump.
        ai->maxSpeed = d > minimumDistance ? d * aiSpeed / minimumDistance : aiSpeed;
    }
}

// Stops the fighting and following, swaps the living figure for the ragdoll and hides the health
// display. The event comes last, so listeners see a troop that has already been shut down.
void PlayerAIController::KillEnemy() {
    inMission = false;
    SetShooterActive(false);
    StopRoutine("FollowTarget");
    SetAnimatorFlag(missionActionAnimation, false);
    if (auto* aim = GetComponent<CharacterAimMissionController>()) aim->SetEnabled(false);
    if (troopAI) troopAI->SetActive(false);
    if (troopRagdoll) troopRagdoll->SetActive(true);
    if (healthUI) healthUI->SetActive(false);
    if (FollowerRemovedEvent) FollowerRemovedEvent->Raise(&gameObject());
}

void PlayerAIController::RespawnEnemy() { engine::Debug::Log("IOU: Respawn XD", this); }

// Ends the troop's solo fight and then announces it. The attack routine must be stopped as well as
// the shooter switched off, or its next toggle could switch the shooter on again.
void PlayerAIController::JoinParty() {
    if (ShouldNotBeAddedToParty) {
        gameObject().SetActive(false);
        return;
    }
    inMission = false;
    SetShooterActive(false);
    StopRoutine("StartAttacking");
    // A vehicle keeps its action animation, which Update would set again anyway.
    if (!isVehicle) SetAnimatorFlag(missionActionAnimation, false);
    SetMissionAimEnabled(true);
    if (FollowerAddedEvent) FollowerAddedEvent->Raise(&gameObject());
}

void PlayerAIController::LeaveParty(bool shouldDissapear) {
    engine::Debug::Log("Leave! " + gameObject().name(), this);
    inMission = false;
    SetShooterActive(false);
    StopRoutine("FollowTarget");
    SetAnimatorFlag(missionActionAnimation, false);
    if (auto* aim = GetComponent<CharacterAimMissionController>()) aim->SetEnabled(false);
    if (FollowerRemovedEvent) FollowerRemovedEvent->Raise(&gameObject());
    // The object is switched off after the event, so listeners still handle it in the state it
    // had.
    if (shouldDissapear) gameObject().SetActive(false);
}

// Run whenever maxHealth is set anew, so that the bar starts over with the current maximum.
void PlayerAIController::ResetHealthBar() {
    if (!healthUI) return;
    if (auto* bar = healthUI->GetComponentInChildren<HealthSliderController>(true)) bar->Initialize(maxHealth, gameObject());
}

void PlayerAIController::SetAnimatorFlag(const std::string& name, bool value) const {
    // Ignoring an empty name here lets callers pass missionActionAnimation without checking that
    // it is set.
    if (animator && !name.empty()) animator->SetBool(name, value);
}

void PlayerAIController::SetMissionAimEnabled(bool enabled) const {
    if (auto* aim = GetComponent<CharacterAimMissionController>()) aim->SetEnabled(enabled);
    if (auto* vehicle = GetComponent<VehicleAimMissionController>()) vehicle->SetEnabled(enabled);
}

void PlayerAIController::SetShooterActive(bool active) const {
    if (shooterObject) shooterObject->SetActive(active);
}

}  // namespace outpost
