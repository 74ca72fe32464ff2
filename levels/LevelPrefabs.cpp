#include "levels/LevelPrefabs.h"

#include <array>

namespace outpost {
namespace {
// The worker-unit pickup a mission throws toward the commander.
const engine::Prefab rewardPickup{"RewardPickup", [](engine::GameObject&) {}};

const std::array<const engine::Prefab*, 1> all{&rewardPickup};
}  // namespace

const engine::Prefab* LevelPrefabs::Find(std::string_view name) {
    for (const auto* prefab : all) {
        if (prefab->name == name) return prefab;
    }
    return nullptr;
}

}  // namespace outpost
