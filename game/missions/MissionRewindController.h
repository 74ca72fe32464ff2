#pragma once

#include "engine/Callbacks.h"
#include "engine/Component.h"

namespace outpost {

class MissionObjectController;

/// The rewind action of a mission zone, run when the mission comes back for a replay; runs once
/// until the next completion.
class MissionRewindController : public engine::Component {
public:
    engine::Callbacks actionToExecute;
    bool AlreadyInvoked = false;
    MissionObjectController* missionObjectController = nullptr;

    void Awake() override;
    void ExecuteAction();
};

}  // namespace outpost
