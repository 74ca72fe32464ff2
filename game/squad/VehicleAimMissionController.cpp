/*
 * Aims a vehicle at its mission object by turning the turret, or the whole model if there is no
 * turret, over several frames. Completing and exiting a mission share one path that clears the
 * state flags. EndWork stops the turning routine by name, so that name must match the one it was
 * started under.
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
    // An exit for another mission, or one arriving when none is running, leaves the flags alone.
    if (!InMission || item != CurrentMissionID) return;
    InMission = false;
    MissionStarted = false;
}

void VehicleAimMissionController::EndWork() {
    if (MissionStarted) {
        MissionStarted = false;
        RaiseStopped();
    }
    StopRoutine("RotateTowardsTarget");
    // The turret keeps its aim; only the body turns back.
    if (characterModel) characterModel->transform().SetLocalRotation(engine::Quaternion::identity());
    ShowProps(false);
}

engine::Routine VehicleAimMissionController::RotateTowardsTarget() {
    engine::GameObject* turning = turretObject ? turretObject.get() : characterModel.get();
    if (!turning || !CurrentMissionObject) co_return;
    auto& part = turning->transform();
    const engine::Vector3 world = CurrentMissionObject->transform().position();
    // FlatLook takes this point together with localPosition, so both must be in the parent's
    // space; without a parent, local and world space are the same.
    const engine::Vector3 p = part.parent() ? part.parent()->InverseTransformPoint(world) : world;
    PlaceAimPoint(targetObject, p);
    const engine::Quaternion start = part.localRotation();
    const engine::Quaternion end = FlatLook(part.localPosition(), p);
    float t = 0;
    for (;;) {
        // t is the fraction of the turn done, so the duration does not depend on the angle: at 2
        // per second and 0.125 s frames it steps 0.25, 0.5, 0.75, 1, then the loop ends.
        t += restingAngularVelocity * engine::Time::deltaTime();
        if (t > 1) break;
        part.SetLocalRotation(Nlerp(start, end, t));
        co_await engine::WaitFrame{};
    }
    part.SetLocalRotation(end);
}

}  // namespace outpost
