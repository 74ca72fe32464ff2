#pragma once

#include <cstdint>

namespace outpost {

/// The kind of a building; it selects the building's panel.
enum class BuildingType : std::int32_t { TroopRecruitting = 0, MedicalTent = 1, RTBPoint = 2 };

}  // namespace outpost
