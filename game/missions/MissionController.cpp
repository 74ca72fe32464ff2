/*
 * Runs a mission's cycle: opened, worked frame by frame up to its final value, paid out, closed
 * and, with a replay time, opened again. Start, stop and enable events carry a mission id, and
 * their callbacks ignore ids other than their own. EnableMission opens the mission from zero;
 * MissionInProgress counts and ends in FinishMission, which records, announces, pays and schedules
 * the replay. A replay waits in RestartMission or, for a time handed to RestartMissionTimed, on a
 * stored deadline from which the wait is worked out again when the object is switched on.
 */
#include "game/missions/MissionController.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/combat/ObjectPool.h"
#include "game/missions/MissionObjectController.h"
#include "game/missions/MissionRewindController.h"
#include "game/presentation/LerpObjectToTarget.h"
#include "game/presentation/SliderController.h"
#include "game/presentation/XTweenAlpha.h"
#include "game/presentation/XTweener.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using M = MissionController;
// The strings are the names that scene data uses, so renaming a member must leave its string as it
// is. `missionID` is left out because the level chunk assigns it.
const auto registration = engine::RegisterComponent<M>("outpost::MissionController")
                              .Field("missionType", &M::missionType)
                              .Field("missionCompletion", &M::missionCompletion).AtLeast(0)
                              .Field("missionFinalValue", &M::missionFinalValue).AtLeast(0)
                              .Field("missionEnabled", &M::missionEnabled)
                              .Field("replayTime", &M::replayTime).AtLeast(0)
                              .Field("missionRewardsData", &M::missionRewardsData)
                              .Field("rewardsKey", &M::rewardsKey)
                              .Field("missionZoneObject", &M::missionZoneObject)
                              .Field("missionProgressIndicator", &M::missionProgressIndicator)
                              .Field("MissionCompletionRateEvent", &M::MissionCompletionRateEvent)
                              .Field("MissionEnteredIDEvent", &M::MissionEnteredIDEvent)
                              .Field("MissionExitedEvent", &M::MissionExitedEvent)
                              .Field("MissionIDStartedEvent", &M::MissionIDStartedEvent)
                              .Field("MissionIDStoppedEvent", &M::MissionIDStoppedEvent)
                              .Field("MissionIDCompletedEvent", &M::MissionIDCompletedEvent)
                              .Field("EnableMissionEvent", &M::EnableMissionEvent)
                              .Field("UpdateWorkerUnitsEvent", &M::UpdateWorkerUnitsEvent)
                              .Field("RespawnEvent", &M::RespawnEvent)
                              .Field("shouldRestartOnRespawn", &M::shouldRestartOnRespawn)
                              .Field("InvokeOnEnable", &M::InvokeOnEnable)
                              .Method("MissionEntered", &M::MissionEntered)
                              .Method("MissionExited", &M::MissionExited)
                              .Method("EnableMission", &M::EnableMission)
                              .Method("DisableMision", &M::DisableMision);
}  // namespace

// The handlers call virtual methods, so a derived mission changes its reaction by overriding them
// and need not subscribe again. A channel left unset is skipped.
void MissionController::Awake() {
    if (MissionIDStartedEvent)
        subscriptions_.push_back(MissionIDStartedEvent->Subscribe([this](int id) { MissionIDStartedEventCallback(id); }));
    if (MissionIDStoppedEvent)
        subscriptions_.push_back(MissionIDStoppedEvent->Subscribe([this](int id) { MissionIDStoppedEventCallback(id); }));
    if (EnableMissionEvent)
        subscriptions_.push_back(EnableMissionEvent->Subscribe([this](int id) { EnableMissionEventCallback(id); }));
    if (RespawnEvent) subscriptions_.push_back(RespawnEvent->Subscribe([this](bool b) { RespawnEventCallback(b); }));
    SetSliderID();
    Player = engine::GameObject::FindWithTag("Player");
}

// The label is written once, here; a later change of `rewardAmount` does not reach it.
void MissionController::Start() {
    if (engine::Text* label = rewardsKey.get()) label->text = std::to_string(missionRewardsData.rewardAmount);
}

// The chunk numbers its missions after they were made: the bar learns the id again on enable.
void MissionController::SetSliderID() const {
    if (auto* bar = gameObject().GetComponentInChildren<SliderController>(true)) bar->SetSliderID(missionID);
}

// The handlers capture `this`, so they must be dropped with the mission; an override has to call
// this one too.
void MissionController::OnDestroy() { subscriptions_.clear(); }

// Takes up a wait that was set while the mission was switched off, for whatever is left of it.
void MissionController::OnEnable() {
    if (shouldStartTimer) StartPendingReplayTimer();
}

// Null both when there is no indicator and when the indicator has no tween, so callers need a
// single test.
XTweenAlpha* MissionController::IndicatorTween() const {
    engine::GameObject* indicator = missionProgressIndicator.get();
    return indicator ? indicator->GetComponentInChildren<XTweenAlpha>(true) : nullptr;
}

// The action runs once until a rewind, which is why RestartMission rewinds the zone before the
// mission can be completed again.
void MissionController::RunZoneAction() const {
    if (!missionZoneObject) return;
    if (auto* action = missionZoneObject->GetComponent<MissionObjectController>()) action->ExecuteAction();
}

// Plays the tween forward from its start, the opposite direction to EnableMission. Completion and
// DisableMision share it.
void MissionController::ShowIndicatorDone() const {
    if (auto* tween = IndicatorTween()) {
        tween->SetEnabled(true);
        tween->ResetToBegin();
        tween->PlayForward();
    }
}

void MissionController::RaiseCompletionRate() const {
    if (MissionCompletionRateEvent) MissionCompletionRateEvent->Raise(missionID, missionCompletion, missionFinalValue);
}

void MissionController::EnableMissionEventCallback(int item) {
    if (item != missionID) return;
    SetSliderID();
    EnableMission();
}

// Opens the mission from zero, whether an event, a replay routine or a scene callback asks for it.
// The state is set before `InvokeOnEnable` and the rate event go out, so their listeners find an
// open mission with no progress.
void MissionController::EnableMission() {
    if (shouldStartTimer) {
        // Opened by other means: the pending replay must not reopen it later and zero its progress.
        shouldStartTimer = false;
        StopRoutine("RestartMissionCustomTimed");
    }
    if (auto* tween = IndicatorTween()) {
        tween->ResetToBegin();
        tween->PlayReverse();
        tween->SetEnabled(true);
    }
    replayPending_ = false;
    missionCompletion = 0;
    missionEnabled = true;
    InvokeOnEnable.Invoke();
    RaiseCompletionRate();
}

void MissionController::MissionIDStartedEventCallback(int item) {
    // A second start while working would count twice as fast and pay twice.
    if (item == missionID && missionEnabled && !IsRoutineRunning("MissionInProgress"))
        StartRoutine("MissionInProgress", MissionInProgress());
}

// Progress is kept: a mission stopped at 40 of 100 goes on with 41 at the next start.
void MissionController::MissionIDStoppedEventCallback(int item) {
    if (item == missionID && missionEnabled) StopRoutine("MissionInProgress");
}

// Adds one per frame. With a final value of 3 the first three passes report 1, 2 and 3, and the
// fourth finds the value reached and finishes. The check comes before the add, so a final value of
// 0 finishes on the first pass without counting.
engine::Routine MissionController::MissionInProgress() {
    for (;;) {
        if (missionCompletion >= missionFinalValue) {
            // Progress beyond the final value is cut back, so the completion is reported as
            // exactly full.
            missionCompletion = missionFinalValue;
            FinishMission();
            co_return;
        }
        missionCompletion += 1;
        RaiseCompletionRate();
        co_await engine::WaitFrame{};
    }
}

void MissionController::RaiseMissionCompleted() const {
    if (MissionIDCompletedEvent) MissionIDCompletedEvent->Raise(missionID);
}

void MissionController::FinishMission() {
    // The record, the reward with its total and rank, and troops the zone frees are one change:
    // a closed mission never replays, so its reward must not be lost apart from it.
    engine::Preferences::Batch batch("mission " + std::to_string(missionID) + " completed");
    // Closed before anything is announced: a started event raised by one of the listeners below is
    // then ignored and cannot begin the work again.
    missionEnabled = false;
    SaveSystem::Instance()->UpdateMissionStatus(*this);
    RaiseCompletionRate();
    RaiseMissionCompleted();
    ShowIndicatorDone();
    RunZoneAction();
    CalculateMissionRewards();
    MissionExited();
    // The completion's design event went out with its record above: once per completion.
    if (replayTime > 0) {
        // The deadline only feeds ReplaySecondsLeft, as RestartMission does its own waiting. With
        // a `replayTime` of 0 neither is set up and the mission stays closed until something else
        // opens it.
        replayPending_ = true;
        replayDeadline_ = engine::Time::timeAsDouble() + replayTime;
        StartRoutine("RestartMission", RestartMission());
    }
}

// Credits the whole amount at once; the pickups are only the show and follow 0.1 s apart, so an
// amount of 3 launches them after about 0.1, 0.2 and 0.3 s. Without a pickup template it returns
// early: no credit, no change of type and no event.
void MissionController::CalculateMissionRewards() {
    const auto& rewards = missionRewardsData;
    if (!rewards.rewardGO) return;
    float delay = 0;
    for (int i = 0; i < rewards.rewardAmount; ++i) {
        delay += 0.1f;
        StartRoutine("InstantiateTimed", InstantiateTimed(delay));
    }
    SaveSystem::Instance()->AddCurrencyAmount(CurrencyTypes::WORKER_UNITS, rewards.rewardAmount);
    // `NO_MISSION` means the type stays; with another value MissionEntered sends the new type from
    // then on.
    if (rewards.changeToMission != MissionType::NO_MISSION) missionType = rewards.changeToMission;
    if (UpdateWorkerUnitsEvent) UpdateWorkerUnitsEvent->Raise(rewards.rewardAmount, missionID);
}

// The units were already credited by CalculateMissionRewards, so a missing pool or copy costs only
// the show.
engine::Routine MissionController::InstantiateTimed(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    ObjectPool* pool = ObjectPool::SharedInstance();
    if (!pool) co_return;
    engine::GameObject* pickup = pool->GetPooledObject(missionRewardsData.rewardGO);
    if (!pickup) co_return;
    // Scattered within half a unit of the mission, so the pickups do not all start from one point.
    pickup->transform().SetPosition(transform().position() + engine::Random::insideUnitSphere() * 0.5f);
    pickup->transform().SetRotation(engine::Quaternion::identity());
    for (auto* tween : pickup->GetComponentsInChildren<XTweener>(true)) tween->SetEnabled(true);
    pickup->SetActive(true);
    if (auto* flight = pickup->GetComponentInChildren<LerpObjectToTarget>(true)) flight->Target = Player;
    pool->ReturnToPoolTimed(pickup, 2.0f);
}

// Rewinds the zone before opening, so whatever reacts to EnableMission finds the rewind already
// run. Serves both the replay after a completion and the restart on respawn.
engine::Routine MissionController::RestartMission() {
    co_await engine::WaitSeconds{replayTime};
    if (engine::GameObject* zone = missionZoneObject.get()) {
        if (auto* rewind = zone->GetComponent<MissionRewindController>()) rewind->ExecuteAction();
    }
    EnableMission();
}

// Unlike RestartMission, this resets the saved status and does not rewind the zone.
engine::Routine MissionController::RestartMissionBase() {
    co_await engine::WaitSeconds{replayTime};
    SaveSystem::Instance()->ResetMissionStatus(*this);
    EnableMission();
}

// Called with 60 at game time 100, it closes the mission, sets the deadline to 160 and returns
// false; called with 0, it opens the mission at once and returns true.
bool MissionController::RestartMissionTimed(float time) {
    StopRoutine("RestartMissionCustomTimed");  // a newer replay time replaces a pending one
    if (time > 0) {
        // Still waiting for its replay: closed until the time has passed, even if its chunk
        // already enabled it. The wait counts from now, also while the mission is switched off.
        DisableMision();
        shouldStartTimer = true;
        remainingTime = time;
        replayPending_ = true;
        replayDeadline_ = engine::Time::timeAsDouble() + time;
        StartPendingReplayTimer();
        return false;
    }
    EnableMission();  // also drops any pending wait
    return true;
}

// With a deadline of 160 this gives 15 at game time 145, and 0 from 160 on even if the mission has
// not opened yet.
double MissionController::ReplaySecondsLeft() const {
    if (!replayPending_) return 0;
    return std::max(0.0, replayDeadline_ - engine::Time::timeAsDouble());
}

void MissionController::StartPendingReplayTimer() {
    // An inactive mission keeps the pending time until it is switched on.
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    // Worked out from the deadline, not from the time first handed in: with a deadline of 160, a
    // mission switched on at 130 waits 30 s more and one switched on at 170 waits 0.
    remainingTime = static_cast<float>(std::max(0.0, replayDeadline_ - engine::Time::timeAsDouble()));
    StartRoutine("RestartMissionCustomTimed", RestartMissionCustomTimed(remainingTime));
}

engine::Routine MissionController::RestartMissionCustomTimed(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    // Cleared before EnableMission, which would otherwise stop the very routine that is calling
    // it.
    shouldStartTimer = false;
    remainingTime = 0;
    EnableMission();
}

// The event's flag is not looked at: either kind of respawn restarts the mission after
// `replayTime`.
void MissionController::RespawnEventCallback(bool) {
    if (shouldRestartOnRespawn) StartRoutine("RestartMission", RestartMission());
}

// Silent for a closed or fully worked mission, and also for a final value of 0, since 0 is not
// below 0.
void MissionController::MissionEntered() {
    if (missionEnabled && missionCompletion < missionFinalValue && MissionEnteredIDEvent)
        MissionEnteredIDEvent->Raise(missionType, missionID, missionZoneObject);
}

// Closes the mission without a record, pay or exit event. The progress count stays until
// EnableMission zeroes it.
void MissionController::DisableMision() {
    missionEnabled = false;
    ShowIndicatorDone();
}

void MissionController::MissionExited() {
    if (MissionExitedEvent) MissionExitedEvent->Raise(missionID);
}

// Brings back the finished state without paying or recording again. The troops are marked before
// the zone action runs, because that action may free them.
void MissionController::LoadMissionComplete() {
    // Troops freed by a completion in an earlier launch are already in the saved squad.
    for (auto* troop : gameObject().GetComponentsInChildren<PlayerAIController>(false)) troop->ShouldNotBeAddedToParty = true;
    RunZoneAction();
    // Done in an earlier launch reads as done: a full bar, as the completion left it.
    missionCompletion = missionFinalValue;
    RaiseCompletionRate();
}

}  // namespace outpost
