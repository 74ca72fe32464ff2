#include "game/missions/MissionObjectController.h"

#include "game/missions/MissionRewindController.h"

namespace outpost {

void MissionObjectController::Awake() { missionRewindController = GetComponent<MissionRewindController>(); }

void MissionObjectController::ExecuteAction() {
    if (AlreadyInvoked) return;
    AlreadyInvoked = true;
    if (missionRewindController) missionRewindController->AlreadyInvoked = false;
    actionToExecute.Invoke();
}

}  // namespace outpost
