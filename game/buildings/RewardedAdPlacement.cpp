/*
 * Ties each ad placement to its name in two places: the registration used by documents and
 * `ToString` used by code. A new placement needs an entry in both, spelled alike.
 */
#include "game/buildings/RewardedAdPlacement.h"

#include "engine/documents/EnumRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterEnum<RewardedAdPlacement>("outpost::RewardedAdPlacement")
                              .Value("BuildingFreeUpgrade", RewardedAdPlacement::BuildingFreeUpgrade)
                              .Value("BuildingFree", RewardedAdPlacement::BuildingFree)
                              .Value("FreeTroop", RewardedAdPlacement::FreeTroop)
                              .Value("EmergencyEvac", RewardedAdPlacement::EmergencyEvac);
}  // namespace

// The views point at string literals, which live as long as the program, so callers may keep them.
std::string_view ToString(RewardedAdPlacement placement) {
    switch (placement) {
        case RewardedAdPlacement::BuildingFreeUpgrade: return "BuildingFreeUpgrade";
        case RewardedAdPlacement::BuildingFree: return "BuildingFree";
        case RewardedAdPlacement::FreeTroop: return "FreeTroop";
        case RewardedAdPlacement::EmergencyEvac: return "EmergencyEvac";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to the type; the result is
    // an empty view.
    return {};
}

}  // namespace outpost
