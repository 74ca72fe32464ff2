#include "game/missions/MissionRewindController.h"

#include "game/missions/MissionObjectController.h"

namespace outpost {

void MissionRewindController::Awake() { missionObjectController = GetComponent<MissionObjectController>(); }

void MissionRewindController::ExecuteAction() {
    if (AlreadyInvoked) return;
    AlreadyInvoked = true;
    if (missionObjectController) missionObjectController->AlreadyInvoked = false;
    actionToExecute.Invoke();
}

}  // namespace outpost
