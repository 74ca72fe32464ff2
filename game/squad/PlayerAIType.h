#pragma once

#include <cstdint>

namespace outpost {

/// Troop types; saved as their int values.
enum class PlayerAIType : std::int32_t { Hero = 0, Rifleman = 1, Autorifleman = 2, Marksman = 3, Flamethrower = 4, RPG = 5 };

}  // namespace outpost
