/*
 * Turns a troop's model to the mission object in one step and marks the object's place with an aim
 * point. The base class starts this routine in BeginWork and stops it in EndWork, so a key press
 * during the random wait keeps the pose from showing.
 */
#include "game/squad/CharacterAimMissionController.h"

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using A = CharacterAimMissionController;
const auto registration = engine::RegisterComponent<A>("outpost::CharacterAimMissionController")
                              .Base<CharacterMissionController>()
                              .Field("targetObject", &A::targetObject)
                              .Field("delayedMissionType", &A::delayedMissionType)
                              .Field("maxDelayTime", &A::maxDelayTime).AtLeast(0);
}  // namespace

engine::Routine CharacterAimMissionController::RotateTowardsTarget() {
    if (!characterModel || !CurrentMissionObject) co_return;
    auto& model = characterModel->transform();
    const engine::Vector3 world = CurrentMissionObject->transform().position();
    // Everything below works in the space of the model's parent, so the world position is
    // converted; without a parent the two spaces are the same.
    const engine::Vector3 p = model.parent() ? model.parent()->InverseTransformPoint(world) : world;
    PlaceAimPoint(targetObject, p);
    const engine::Quaternion start = model.localRotation();
    const engine::Quaternion end = FlatLook(model.localPosition(), p);
    // The blend starts past its end, so the troop faces the object in the first frame.
    const float t = 1 + restingAngularVelocity * engine::Time::deltaTime();
    // Nlerp clamps t, so 1.02 counts as 1 and the result is the end rotation.
    model.SetLocalRotation(Nlerp(start, end, t));
    co_await engine::WaitFrame{};
    if (!characterModel) co_return;  // gone during the frame: nothing left to turn
    characterModel->transform().SetLocalRotation(end);
    // The wait differs per troop, between 0 and maxDelayTime seconds; other mission types show
    // their pose right away.
    if (CurrentMissionType == delayedMissionType)
        co_await engine::WaitSeconds{engine::Random::Range(0.0f, maxDelayTime)};
    SetMissionAnimation(true);
}

}  // namespace outpost
