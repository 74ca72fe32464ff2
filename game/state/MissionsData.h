#pragma once

#include <cstdint>
#include <vector>

namespace outpost {

/// The saved progress of one mission.
struct MissionData {
    int missionID = 0;
    int missionProgress = 0;       ///< money paid in so far (purchase missions)
    std::int32_t timeStamp = 0;    ///< Epoch seconds of the last completion
    bool missionCompleted = false;
    bool purchaseCompleted = false;  ///< always written false
    bool operator==(const MissionData&) const = default;
};

/// Every mission record of the level, stored under "MissionsData".
struct MissionsData {
    std::vector<MissionData> missionData;
    bool operator==(const MissionsData&) const = default;
};

}  // namespace outpost
