#pragma once

#include <vector>

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionRewards.h"
#include "game/missions/MissionType.h"
#include "game/state/GameEvents.h"

namespace outpost {

class XTweenAlpha;

/// Base of every mission kind: id, progress counter, enable state, payout, replay timer and the
/// mission's channels. Routines started by name run the most-derived override.
class MissionController : public engine::Component {
public:
    // Set in the scene unless noted.
    MissionType missionType = MissionType::SHOOTING;
    int missionCompletion = 0;
    int missionID = 0;  ///< assigned by the level chunk
    int missionFinalValue = 0;
    bool missionEnabled = false;
    float replayTime = 0;
    MissionRewards missionRewardsData;
    engine::Handle<engine::Text> rewardsKey;  ///< optional label showing the reward amount
    engine::Handle<engine::GameObject> missionZoneObject;
    engine::Handle<engine::GameObject> missionProgressIndicator;

    IntIntIntEvent* MissionCompletionRateEvent = nullptr;
    MissionTypeIntSceneObjectEvent* MissionEnteredIDEvent = nullptr;
    IntEvent* MissionExitedEvent = nullptr;
    IntEvent* MissionIDStartedEvent = nullptr;
    IntEvent* MissionIDStoppedEvent = nullptr;
    IntEvent* MissionIDCompletedEvent = nullptr;
    IntEvent* EnableMissionEvent = nullptr;
    IntPairEvent* UpdateWorkerUnitsEvent = nullptr;
    BoolEvent* RespawnEvent = nullptr;

    bool shouldRestartOnRespawn = false;
    engine::Callbacks InvokeOnEnable;
    engine::Handle<engine::GameObject> Player;  ///< looked up by tag when created
    bool shouldStartTimer = false;
    float remainingTime = 0;

    MissionType GetMissionType() const { return missionType; }
    int MissionCompletion() const { return missionCompletion; }
    int MissionID() const { return missionID; }
    int MissionFinalValue() const { return missionFinalValue; }
    bool MissionEnabled() const { return missionEnabled; }
    void SetMissionEnabled(bool enabled) { missionEnabled = enabled; }
    float ReplayTime() const { return replayTime; }
    /// Game seconds until a completed mission opens again for its replay; 0 when none is pending.
    double ReplaySecondsLeft() const;

    // Virtual operations, in slot order.
    void Awake() override;
    virtual void RespawnEventCallback(bool item);
    void Start() override;
    virtual void EnableMissionEventCallback(int item);
    virtual void EnableMission();
    virtual void MissionIDStoppedEventCallback(int item);
    virtual void MissionIDStartedEventCallback(int item);
    virtual engine::Routine MissionInProgress();
    virtual void FinishMission();
    virtual engine::Routine RestartMission();
    virtual void CalculateMissionRewards();
    virtual engine::Routine RestartMissionBase();
    /// Enables the mission now and returns true when `time` has run out; otherwise keeps the
    /// remaining time and enables the mission once it has passed.
    virtual bool RestartMissionTimed(float time);
    virtual engine::Routine RestartMissionCustomTimed(float replayTime);
    virtual void MissionEntered();
    virtual void DisableMision();
    virtual void MissionExited();
    virtual void LoadMissionComplete();
    void OnDestroy() override;

    engine::Routine InstantiateTimed(float waitTime);

    void OnEnable() override;

protected:
    XTweenAlpha* IndicatorTween() const;
    /// Runs the completion action of the zone, if the zone still exists.
    void RunZoneAction() const;
    void ShowIndicatorDone() const;
    void RaiseCompletionRate() const;
    void RaiseMissionCompleted() const;
    void StartPendingReplayTimer();
    void SetSliderID() const;

    std::vector<engine::Subscription> subscriptions_;
    double replayDeadline_ = 0;  ///< game time at which a pending replay opens the mission
    bool replayPending_ = false;  ///< completed and waiting for `replayDeadline_`
};

}  // namespace outpost
