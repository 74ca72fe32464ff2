#pragma once

#include <string_view>

#include "engine/Prefab.h"

namespace outpost {

/// The templates that level files name.
class LevelPrefabs {
public:
    /// The template with this name, or null.
    static const engine::Prefab* Find(std::string_view name);
};

}  // namespace outpost
