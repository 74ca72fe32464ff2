/*
 * Runs a zone's completion callbacks once, then ignores further calls until
 * MissionRewindController clears AlreadyInvoked. The two components share an object and re-arm
 * each other.
 */
#include "game/missions/MissionObjectController.h"

#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionRewindController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<MissionObjectController>("outpost::MissionObjectController")
                              .Field("actionToExecute", &MissionObjectController::actionToExecute)
                              .Method("ExecuteAction", &MissionObjectController::ExecuteAction);
}  // namespace

void MissionObjectController::Awake() { missionRewindController = GetComponent<MissionRewindController>(); }

void MissionObjectController::ExecuteAction() {
    if (AlreadyInvoked) return;
    AlreadyInvoked = true;
    // Both flags are set before Invoke, so a callback that calls back into ExecuteAction returns
    // at once.
    if (missionRewindController) missionRewindController->AlreadyInvoked = false;
    actionToExecute.Invoke();
}

}  // namespace outpost
