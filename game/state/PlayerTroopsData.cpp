#include "game/state/PlayerTroopsData.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// Saved under "PlayerUnits" in this form: the order of the fields is the order of the stored members.
const auto troop = engine::RegisterRecord<PlayerTroopData>("outpost::PlayerTroopData")
                       .Field("unitType", &PlayerTroopData::unitType)
                       .Field("amount", &PlayerTroopData::amount);
const auto troops =
    engine::RegisterRecord<PlayerTroopsData>("outpost::PlayerTroopsData").Field("troopData", &PlayerTroopsData::troopData);
}  // namespace
}  // namespace outpost
