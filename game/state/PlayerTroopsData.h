#pragma once

#include <vector>

#include "game/squad/PlayerAIType.h"
#include "game/state/RecordJson.h"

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

void to_json(RecordJson& j, const PlayerTroopData& r);
void from_json(const RecordJson& j, PlayerTroopData& r);
void to_json(RecordJson& j, const PlayerTroopsData& r);
void from_json(const RecordJson& j, PlayerTroopsData& r);

}  // namespace outpost
