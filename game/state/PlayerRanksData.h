#pragma once

#include <string>
#include <vector>


namespace outpost {

/// One row of the rank table.
struct PlayerRankData {
    float healthRate = 0;
    float damageRate = 0;
    int pointsRequiredForNextRank = 0;  ///< cumulative worker units at which the next rank is reached
    std::string rankName;
};

/// The rank table, one row per rank in rank order (set in the scene).
struct PlayerRanksData {
    std::vector<PlayerRankData> data;
};

}  // namespace outpost
