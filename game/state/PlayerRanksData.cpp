/*
 * Describes the rank table to the engine's record registry; the constants are there for the
 * registration their initialisers perform, and nothing here reads them.
 */
#include "game/state/PlayerRanksData.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// The bounds let 0 through: a pointsRequiredForNextRank of 0 is met by any total that is not
// negative.
const auto row = engine::RegisterRecord<PlayerRankData>("outpost::PlayerRankData")
                     .Field("healthRate", &PlayerRankData::healthRate).AtLeast(0)
                     .Field("damageRate", &PlayerRankData::damageRate).AtLeast(0)
                     .Field("pointsRequiredForNextRank", &PlayerRankData::pointsRequiredForNextRank).AtLeast(0)
                     .Field("rankName", &PlayerRankData::rankName);
const auto table = engine::RegisterRecord<PlayerRanksData>("outpost::PlayerRanksData").Field("data", &PlayerRanksData::data);
}  // namespace
}  // namespace outpost
