#pragma once

#include <cstdint>

namespace outpost {

/// What the commander does in a mission zone; selects the animation and props.
enum class MissionType : std::int32_t {
    SHOOTING = 0,
    PLANT = 1,
    GRENADE_THROW = 2,
    KNEELING = 3,
    COLLECT_MONEY = 4,
    WORKING_EARTH = 5,
    HAPPY_WIN = 6,
    NO_MISSION = 7,
};

}  // namespace outpost
