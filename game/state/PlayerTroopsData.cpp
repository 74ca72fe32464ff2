/*
 * Converts the saved squad to and from JSON, storing each unit type as its enum number.
 */
#include "game/state/PlayerTroopsData.h"

namespace outpost {

void to_json(RecordJson& j, const PlayerTroopData& r) {
    j = RecordJson{{"unitType", static_cast<int>(r.unitType)}, {"amount", r.amount}};
}

void from_json(const RecordJson& j, PlayerTroopData& r) {
    // Starting from 0 means a record without unitType gets the enumerator numbered 0, not the
    // value r came with.
    int type = 0;
    ReadMember(j, "unitType", type);
    r.unitType = static_cast<PlayerAIType>(type);
    ReadMember(j, "amount", r.amount);
}

void to_json(RecordJson& j, const PlayerTroopsData& r) { j = RecordJson{{"troopData", r.troopData}}; }

void from_json(const RecordJson& j, PlayerTroopsData& r) { ReadMember(j, "troopData", r.troopData); }

}  // namespace outpost
