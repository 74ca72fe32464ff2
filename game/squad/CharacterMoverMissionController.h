#pragma once

#include "game/squad/CharacterMissionController.h"

namespace outpost {

/// The variant that only reports work starting and stopping: no turn, no pose, no props.
class CharacterMoverMissionController : public CharacterMissionController {
public:
    void MissionIDCompletedEventCallback(int item) override;
    void MissionExitedEventEventCallback(int item) override;
    void Update() override;
};

}  // namespace outpost
