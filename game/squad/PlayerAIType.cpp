/*
 * Makes the troop types known to the engine by name during static initialization; each name is
 * tied to its enumerator, so the integer values come from the enum and not from the order here.
 */
#include "game/squad/PlayerAIType.h"

#include "engine/documents/EnumRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterEnum<PlayerAIType>("outpost::PlayerAIType")
                              .Value("Hero", PlayerAIType::Hero)
                              .Value("Rifleman", PlayerAIType::Rifleman)
                              .Value("Autorifleman", PlayerAIType::Autorifleman)
                              .Value("Marksman", PlayerAIType::Marksman)
                              .Value("Flamethrower", PlayerAIType::Flamethrower)
                              .Value("RPG", PlayerAIType::RPG);
}  // namespace
}  // namespace outpost
