#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "game/missions/MissionType.h"
#include "game/state/GameEvents.h"
#include "game/state/SceneDictionaries.h"

namespace engine {
class Animator;
}

namespace outpost {

/// The commander's side of a mission: while it stands in a zone, letting go of the stick (the
/// Space key's release) starts work, turns the figure to the mission object and shows the mission
/// type's pose and props; touching the stick (the key's press) stops it. Variants derive from it.
class CharacterMissionController : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::GameObject> characterModel;
    engine::Handle<engine::Animator> characterAnimator;
    float restingAngularVelocity = 1;  ///< fraction of the turn done per second
    MissionTypeStringDictionary misionTypeAnimationDictionary;
    MissionTypeSceneObjectListDictionary misionTypeModelDictionary;
    MissionTypeIntSceneObjectEvent* MissionEnteredIDEvent = nullptr;
    IntEvent* MissionExitedEvent = nullptr;
    IntEvent* MissionIDStartedEvent = nullptr;
    IntEvent* MissionIDStoppedEvent = nullptr;
    IntEvent* MissionIDCompletedEvent = nullptr;

    bool InMission = false;
    bool MissionStarted = false;
    engine::Handle<engine::GameObject> CurrentMissionObject;
    int CurrentMissionID = 0;
    MissionType CurrentMissionType = MissionType::SHOOTING;

    const MissionTypeStringDictionary& MisionTypeAnimationDictionary() const { return misionTypeAnimationDictionary; }
    const MissionTypeSceneObjectListDictionary& MisionTypeModelDictionary() const { return misionTypeModelDictionary; }

    // Virtual operations, in slot order.
    void Awake() override;
    virtual void MissionIDCompletedEventCallback(int item);
    virtual void MissionExitedEventEventCallback(int item);
    virtual void MissionEnteredIDEventCallback(MissionType type, int missionID, engine::Handle<engine::GameObject> missionGO);
    void Update() override;
    virtual engine::Routine RotateTowardsTarget();
    void OnDestroy() override;

protected:
    /// Key released in a mission: work starts (once) and the turn restarts.
    virtual void BeginWork();
    /// Key pressed: work stops and the pose is reset.
    virtual void EndWork();
    void RaiseStarted() const;
    void RaiseStopped() const;
    void SetMissionAnimation(bool value) const;
    void ShowProps(bool show) const;
    /// The rotation that looks across the ground from `from` toward `to`.
    static engine::Quaternion FlatLook(engine::Vector3 from, engine::Vector3 to);
    /// Normalised linear blend of two rotations, t clamped to 0..1.
    static engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t);
    /// The aim point under the model's parent, created as "TARGET" on first use, placed at `local`.
    void PlaceAimPoint(engine::Handle<engine::GameObject>& targetObject, engine::Vector3 local) const;

    bool raisesChannels_ = true;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
