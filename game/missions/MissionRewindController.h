#pragma once

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace outpost {

class MissionObjectController;

/// The rewind action of a mission zone, run when the mission comes back for a replay; runs once
/// until the next completion.
class MissionRewindController : public engine::Component {
public:
    engine::Callbacks actionToExecute;
    bool AlreadyInvoked = false;
    engine::Handle<MissionObjectController> missionObjectController;

    void Awake() override;
    void ExecuteAction();
};

}  // namespace outpost
