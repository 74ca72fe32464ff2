#include "game/state/PlayerRanksData.h"

namespace outpost {

void to_json(RecordJson& j, const PlayerRankData& r) {
    j = RecordJson{{"healthRate", r.healthRate},
                   {"damageRate", r.damageRate},
                   {"pointsRequiredForNextRank", r.pointsRequiredForNextRank},
                   {"rankName", r.rankName}};
}

void from_json(const RecordJson& j, PlayerRankData& r) {
    ReadMember(j, "healthRate", r.healthRate);
    ReadMember(j, "damageRate", r.damageRate);
    ReadMember(j, "pointsRequiredForNextRank", r.pointsRequiredForNextRank);
    ReadMember(j, "rankName", r.rankName);
}

void to_json(RecordJson& j, const PlayerRanksData& r) { j = RecordJson{{"data", r.data}}; }

void from_json(const RecordJson& j, PlayerRanksData& r) { ReadMember(j, "data", r.data); }

}  // namespace outpost
