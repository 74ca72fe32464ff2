#pragma once

#include <vector>

#include "game/squad/PlayerAIType.h"

namespace outpost {

/// How many troops of one type are in the squad.
struct PlayerTroopData {
    PlayerAIType unitType = PlayerAIType::Hero;
    int amount = 0;
    bool operator==(const PlayerTroopData&) const = default;
};

/// The saved squad, stored under "PlayerUnits".
struct PlayerTroopsData {
    std::vector<PlayerTroopData> troopData;
    bool operator==(const PlayerTroopsData&) const = default;
};

}  // namespace outpost
