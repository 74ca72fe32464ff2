#pragma once

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace outpost {

class MissionRewindController;

/// The completion action of a mission zone; runs once until a rewind has run.
class MissionObjectController : public engine::Component {
public:
    engine::Callbacks actionToExecute;
    bool AlreadyInvoked = false;
    engine::Handle<MissionRewindController> missionRewindController;

    void Awake() override;
    void ExecuteAction();
};

}  // namespace outpost
