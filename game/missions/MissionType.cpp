/*
 * Registers the name of each MissionType value, which lets fields such as missionType and
 * changeToMission be set by name.
 */
#include "game/missions/MissionType.h"

#include "engine/documents/EnumRegistration.h"

namespace outpost {
namespace {
// A new enumerator needs its own line here. NO_MISSION doubles as the default of changeToMission,
// where it means no change.
const auto registration = engine::RegisterEnum<MissionType>("outpost::MissionType")
                              .Value("SHOOTING", MissionType::SHOOTING)
                              .Value("PLANT", MissionType::PLANT)
                              .Value("GRENADE_THROW", MissionType::GRENADE_THROW)
                              .Value("KNEELING", MissionType::KNEELING)
                              .Value("COLLECT_MONEY", MissionType::COLLECT_MONEY)
                              .Value("WORKING_EARTH", MissionType::WORKING_EARTH)
                              .Value("HAPPY_WIN", MissionType::HAPPY_WIN)
                              .Value("NO_MISSION", MissionType::NO_MISSION);
}  // namespace
}  // namespace outpost
