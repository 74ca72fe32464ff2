/*
 * Runs a zone's rewind callbacks once and re-arms the completion action on the same object. The
 * missions call it on the way to a replay.
 */
#include "game/missions/MissionRewindController.h"

#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionObjectController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<MissionRewindController>("outpost::MissionRewindController")
                              .Field("actionToExecute", &MissionRewindController::actionToExecute)
                              .Method("ExecuteAction", &MissionRewindController::ExecuteAction);
}  // namespace

void MissionRewindController::Awake() { missionObjectController = GetComponent<MissionObjectController>(); }

void MissionRewindController::ExecuteAction() {
    if (AlreadyInvoked) return;
    AlreadyInvoked = true;
    // Without this the completion action would be skipped when the replayed mission finishes. A
    // zone with no completion component still runs its rewind.
    if (missionObjectController) missionObjectController->AlreadyInvoked = false;
    actionToExecute.Invoke();
}

}  // namespace outpost
