#pragma once

#include <string>
#include <vector>

#include "game/state/RecordJson.h"

namespace outpost {

/// One row of the rank table.
struct PlayerRankData {
    float healthRate = 0;
    float damageRate = 0;
    int pointsRequiredForNextRank = 0;  ///< cumulative worker units at which the next rank is reached
    std::string rankName;
};

/// The rank table, one row per rank in rank order (set in the level file).
struct PlayerRanksData {
    std::vector<PlayerRankData> data;
};

void to_json(RecordJson& j, const PlayerRankData& r);
void from_json(const RecordJson& j, PlayerRankData& r);
void to_json(RecordJson& j, const PlayerRanksData& r);
void from_json(const RecordJson& j, PlayerRanksData& r);

}  // namespace outpost
