#pragma once

#include "game/squad/CharacterMissionController.h"

namespace outpost {

/// The vehicle troops' variant: turns its turret (or its model when it has none) to the mission
/// object and leaves the animator alone.
class VehicleAimMissionController : public CharacterMissionController {
public:
    engine::Handle<engine::GameObject> targetObject;
    engine::Handle<engine::GameObject> turretObject;

    void MissionIDCompletedEventCallback(int item) override;
    void MissionExitedEventEventCallback(int item) override;
    engine::Routine RotateTowardsTarget() override;

protected:
    void EndWork() override;
};

}  // namespace outpost
