#pragma once

#include <vector>

#include "game/state/RecordJson.h"

namespace outpost {

/// The level of one building (0 = not yet upgraded).
struct BuildingData {
    int buildingID = 0;
    int buildingLevel = 0;
    bool operator==(const BuildingData&) const = default;
};

/// Every building's level, stored under "BuildingData".
struct BuildingsData {
    std::vector<BuildingData> data;
    bool operator==(const BuildingsData&) const = default;
};

void to_json(RecordJson& j, const BuildingData& r);
void from_json(const RecordJson& j, BuildingData& r);
void to_json(RecordJson& j, const BuildingsData& r);
void from_json(const RecordJson& j, BuildingsData& r);

}  // namespace outpost
