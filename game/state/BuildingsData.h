#pragma once

#include <vector>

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

}  // namespace outpost
