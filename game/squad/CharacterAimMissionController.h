#pragma once

#include "game/squad/CharacterMissionController.h"

namespace outpost {

/// The troops' variant: works along with the commander without raising anything, turns at once
/// and, for `delayedMissionType`, starts its pose after a random delay so troops fall out of step.
class CharacterAimMissionController : public CharacterMissionController {
public:
    engine::Handle<engine::GameObject> targetObject;  ///< the aim point; made as "TARGET" when unset
    MissionType delayedMissionType = MissionType::SHOOTING;
    float maxDelayTime = 1;

    CharacterAimMissionController() { raisesChannels_ = false; }

    engine::Routine RotateTowardsTarget() override;
};

}  // namespace outpost
