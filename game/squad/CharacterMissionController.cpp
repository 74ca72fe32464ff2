/*
 * Tracks which mission zone the figure is in and turns the Space key into starting and stopping
 * work there. The event callbacks set InMission and the current mission's object, id and type;
 * Update calls BeginWork or EndWork, which raise the started and stopped events and drive the
 * turn, the props and the pose. The current type is kept after a mission ends, because hiding its
 * props and clearing its pose look it up.
 */
#include "game/squad/CharacterMissionController.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using C = CharacterMissionController;
const auto registration = engine::RegisterComponent<C>("outpost::CharacterMissionController")
                              .Field("characterModel", &C::characterModel)
                              .Field("characterAnimator", &C::characterAnimator)
                              .Field("restingAngularVelocity", &C::restingAngularVelocity).AtLeast(0)
                              .Field("misionTypeAnimationDictionary", &C::misionTypeAnimationDictionary)
                              .Field("misionTypeModelDictionary", &C::misionTypeModelDictionary)
                              .Field("MissionEnteredIDEvent", &C::MissionEnteredIDEvent)
                              .Field("MissionExitedEvent", &C::MissionExitedEvent)
                              .Field("MissionIDStartedEvent", &C::MissionIDStartedEvent)
                              .Field("MissionIDStoppedEvent", &C::MissionIDStoppedEvent)
                              .Field("MissionIDCompletedEvent", &C::MissionIDCompletedEvent);
}  // namespace

// The handlers capture `this`, so the subscriptions are held in a member and dropped in OnDestroy.
// Event channels left unset are skipped.
void CharacterMissionController::Awake() {
    if (MissionEnteredIDEvent)
        subscriptions_.push_back(MissionEnteredIDEvent->Subscribe(
            [this](MissionType type, int id, engine::Handle<engine::GameObject> zone) { MissionEnteredIDEventCallback(type, id, zone); }));
    if (MissionExitedEvent)
        subscriptions_.push_back(MissionExitedEvent->Subscribe([this](int id) { MissionExitedEventEventCallback(id); }));
    if (MissionIDCompletedEvent)
        subscriptions_.push_back(MissionIDCompletedEvent->Subscribe([this](int id) { MissionIDCompletedEventCallback(id); }));
}

void CharacterMissionController::OnDestroy() { subscriptions_.clear(); }

// An entry that arrives during another mission is not remembered; that zone has to send a new one
// after the current mission is over.
void CharacterMissionController::MissionEnteredIDEventCallback(MissionType type, int missionID,
                                                               engine::Handle<engine::GameObject> missionGO) {
    if (InMission) return;  // the first zone entered wins
    CurrentMissionObject = missionGO;
    InMission = true;
    CurrentMissionID = missionID;
    CurrentMissionType = type;
}

void CharacterMissionController::MissionIDCompletedEventCallback(int item) {
    // Events of other missions arrive here too: with mission 3 current, the completion of 5
    // changes nothing.
    if (!InMission || item != CurrentMissionID) return;
    InMission = false;
    // Cleared without raising the stopped event, so the next key press does not report a completed
    // mission as stopped.
    MissionStarted = false;
    SetMissionAnimation(false);
    ShowProps(false);
}

// Unlike completion, this leaves the props as they are; hiding them on a key press is left to
// EndWork.
void CharacterMissionController::MissionExitedEventEventCallback(int item) {
    if (!InMission || item != CurrentMissionID) return;
    InMission = false;
    MissionStarted = false;
    SetMissionAnimation(false);
}

void CharacterMissionController::Update() {
    if (InMission && engine::Input::GetKeyUp(engine::KeyCode::Space)) BeginWork();
    // Not tied to InMission, since the figure may have left the zone and still needs its facing,
    // props and pose reset. Checked second, so a release and a press in one frame end with work
    // stopped.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) EndWork();
}

void CharacterMissionController::BeginWork() {
    if (!MissionStarted) {
        // Set before raising: a listener that completes the mission at once clears this flag, and
        // setting it afterwards would undo that.
        MissionStarted = true;
        if (raisesChannels_) RaiseStarted();
    }
    // A turn still running is stopped first, otherwise two could set the model's rotation in the
    // same frame. The call below is virtual, so a variant's own turn runs under the same name.
    StopRoutine("RotateTowardsTarget");
    StartRoutine("RotateTowardsTarget", RotateTowardsTarget());
    ShowProps(true);
}

void CharacterMissionController::EndWork() {
    // A press with no work under way raises nothing, but the resets below still run.
    if (MissionStarted) {
        MissionStarted = false;
        if (raisesChannels_) RaiseStopped();
    }
    StopRoutine("RotateTowardsTarget");
    // Identity in local space makes the model face the way its parent does.
    if (characterModel) characterModel->transform().SetLocalRotation(engine::Quaternion::identity());
    ShowProps(false);
    SetMissionAnimation(false);
}

engine::Routine CharacterMissionController::RotateTowardsTarget() {
    if (!characterModel || !CurrentMissionObject) co_return;
    const engine::Transform& model = characterModel->transform();
    const engine::Quaternion start = model.rotation();
    // The target is read once, so the turn aims at where the object stood when work began and does
    // not follow it.
    const engine::Quaternion end = FlatLook(model.position(), CurrentMissionObject->transform().position());
    float t = 0;
    while (t <= 1) {
        // The model may have gone while the turn waited for its frame: the turn ends with it.
        engine::GameObject* turned = characterModel.get();
        if (!turned) co_return;
        // t grows before it is used, so the last step passes 1: with speed 2 and frames of 0.25 s
        // it goes 0.5, 1.0, 1.5, and Nlerp clamps the last to the end rotation.
        t += restingAngularVelocity * engine::Time::deltaTime();
        engine::Debug::Log("Reached here: " + std::to_string(t), this);
        turned->transform().SetRotation(Nlerp(start, end, t));
        co_await engine::WaitFrame{};
    }
    // Reached only by a turn that ran to its end; one stopped by EndWork never shows the pose.
    SetMissionAnimation(true);
}

void CharacterMissionController::RaiseStarted() const {
    if (MissionIDStartedEvent) MissionIDStartedEvent->Raise(CurrentMissionID);
}

void CharacterMissionController::RaiseStopped() const {
    if (MissionIDStoppedEvent) MissionIDStoppedEvent->Raise(CurrentMissionID);
}

void CharacterMissionController::SetMissionAnimation(bool value) const {
    auto found = misionTypeAnimationDictionary.find(CurrentMissionType);
    // A type without a pose shows none rather than setting a flag with no name.
    if (found == misionTypeAnimationDictionary.end() || found->second.empty() || !characterAnimator) return;
    characterAnimator->SetBool(found->second, value);
}

void CharacterMissionController::ShowProps(bool show) const {
    auto found = misionTypeModelDictionary.find(CurrentMissionType);
    // A type without an entry simply has no props, and empty handles in a list are passed over.
    if (found == misionTypeModelDictionary.end()) return;
    for (auto& prop : found->second.list)
        if (prop) prop->SetActive(show);
}

engine::Quaternion CharacterMissionController::FlatLook(engine::Vector3 from, engine::Vector3 to) {
    // Height is dropped so the figure does not tilt: from (0, 0, 0) to (3, 5, 0) the direction is
    // (3, 0, 0).
    const engine::Vector3 direction{to.x - from.x, 0, to.z - from.z};
    // Standing on the object gives no direction: keep facing ahead.
    if (direction.sqrMagnitude() < 1e-12f) return engine::Quaternion::identity();
    return engine::Quaternion::LookRotation(direction);
}

engine::Quaternion CharacterMissionController::Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    // The turns pass values above 1 on their last step; without the clamp the blend would swing
    // beyond the target.
    t = std::clamp(t, 0.0f, 1.0f);
    // Blend along the shorter arc.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and its negation are the same rotation, so the flip changes the route and not where it
    // ends.
    const float sign = dot < 0 ? -1.0f : 1.0f;
    engine::Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                         a.w + (sign * b.w - a.w) * t};
    return q.normalized();
}

void CharacterMissionController::PlaceAimPoint(engine::Handle<engine::GameObject>& targetObject, engine::Vector3 local) const {
    // The handle is a reference to the caller's field, so an object created here is kept and later
    // calls move it instead of making another. `local` is in the space of the model's parent, so
    // an aim point set in the scene needs that same parent.
    if (!targetObject) {
        auto* parent = characterModel ? characterModel->transform().parent() : nullptr;
        auto& created = engine::GameObject::Create("TARGET", parent ? &parent->gameObject() : nullptr);
        targetObject = &created;
    }
    targetObject->transform().SetLocalPosition(local);
}

}  // namespace outpost
