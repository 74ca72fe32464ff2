#include "game/missions/MissionRewards.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// Each unit of the reward makes a pickup: a bound keeps a typo from stalling the game.
const auto registration = engine::RegisterRecord<MissionRewards>("outpost::MissionRewards")
                              .Field("rewardGO", &MissionRewards::rewardGO)
                              .Field("rewardAmount", &MissionRewards::rewardAmount).Range(0, MissionRewards::kMostUnits)
                              .Field("changeToMission", &MissionRewards::changeToMission);
}  // namespace
}  // namespace outpost
