/*
 * Turns a vehicle's turret, or its body, toward the mission object and winds the work down
 * afterwards. The event callbacks only clear the inherited mission flags. RotateTowardsTarget
 * spreads the turn over several frames, and EndWork cancels it and reports the stop if work had
 * started.
 */
#include "game/squad/VehicleAimMissionController.h"

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using V = VehicleAimMissionController;
const auto registration = engine::RegisterComponent<V>("outpost::VehicleAimMissionController")
                              .Base<CharacterMissionController>()
                              .Field("targetObject", &V::targetObject)
                              .Field("turretObject", &V::turretObject);
}  // namespace

void VehicleAimMissionController::MissionIDCompletedEventCallback(int item) { MissionExitedEventEventCallback(item); }

void VehicleAimMissionController::MissionExitedEventEventCallback(int item) {
    // An id other than the current mission's is ignored.
    if (!InMission || item != CurrentMissionID) return;
    InMission = false;
    MissionStarted = false;
}

void VehicleAimMissionController::EndWork() {
    if (MissionStarted) {
        // Cleared before raising, so a repeated call, even from a listener, does not report the
        // stop twice.
        MissionStarted = false;
        RaiseStopped();
    }
    // Stopped before the reset below, or a turn still running on the body would overwrite it.
    StopRoutine("RotateTowardsTarget");
    // The turret keeps its aim; only the body turns back.
    if (characterModel) characterModel->transform().SetLocalRotation(engine::Quaternion::identity());
    ShowProps(false);
}

engine::Routine VehicleAimMissionController::RotateTowardsTarget() {
    const engine::Handle<engine::GameObject> turning = turretObject ? turretObject : characterModel;
    if (!turning || !CurrentMissionObject) co_return;
    const engine::Transform& part = turning->transform();
    const engine::Vector3 world = CurrentMissionObject->transform().position();
    // The part's local position and rotation are relative to its parent, so the target is brought
    // into that same space.
    const engine::Vector3 p = part.parent() ? part.parent()->InverseTransformPoint(world) : world;
    PlaceAimPoint(targetObject, p);
    const engine::Quaternion start = part.localRotation();
    const engine::Quaternion end = FlatLook(part.localPosition(), p);
    float t = 0;
    // Found again after every frame: a part destroyed meanwhile ends the turn, and the body is
    // not turned in place of a lost turret.
    for (engine::GameObject* turned = turning.get(); turned; turned = turning.get()) {
        // t is the blended share of the turn, not an angle. With a rate of 4 and frames of 0.1 s
        // it reads 0.4, 0.8, 1.2, and the third frame sets the end rotation exactly.
        t += restingAngularVelocity * engine::Time::deltaTime();
        if (t > 1) {
            turned->transform().SetLocalRotation(end);
            co_return;
        }
        turned->transform().SetLocalRotation(Nlerp(start, end, t));
        co_await engine::WaitFrame{};
    }
}

}  // namespace outpost
