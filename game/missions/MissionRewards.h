#pragma once

#include "engine/Prefab.h"
#include "game/missions/MissionType.h"

namespace outpost {

/// What a completed mission pays (set in the scene).
struct MissionRewards {
    static constexpr int kMostUnits = 10000;

    const engine::Prefab* rewardGO = nullptr;  ///< template of the pickup that flies to the player
    int rewardAmount = 0;                      ///< worker units paid
    MissionType changeToMission = MissionType::NO_MISSION;
};

}  // namespace outpost
