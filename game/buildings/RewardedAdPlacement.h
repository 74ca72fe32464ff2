#pragma once

#include <cstdint>
#include <string_view>

namespace outpost {

/// The game's rewarded-video placements; the SDK is given the member's name.
enum class RewardedAdPlacement : std::int32_t { BuildingFreeUpgrade = 0, BuildingFree = 1, FreeTroop = 2, EmergencyEvac = 3 };

/// The member's name ("FreeTroop").
std::string_view ToString(RewardedAdPlacement placement);

}  // namespace outpost
