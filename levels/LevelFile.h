#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Vector3.h"
#include "game/missions/MissionType.h"
#include "game/state/BuildingUpgradeTables.h"
#include "game/state/PlayerRanksData.h"

namespace outpost {

/// A level as its JSON file describes it: tables, the player's start, the pool and the chunks
/// with their missions, in scene order.
struct LevelFile {
    struct Reward {
        std::string prefab;
        int amount = 0;
        MissionType changeTo = MissionType::NO_MISSION;
    };
    struct Mission {
        std::string name;
        MissionType type = MissionType::SHOOTING;
        int finalValue = 0;
        float replayTime = 0;
        engine::Vector3 position;
        std::optional<Reward> reward;
    };
    struct Chunk {
        int id = 0;
        engine::Vector3 position;
        std::vector<Mission> missions;
    };
    struct PoolEntry {
        std::string prefab;
        int amount = 0;
        bool expand = true;
    };

    std::string scene;
    PlayerRanksData ranks;
    BuildingTroopUpgradesData troopUpgrades;
    BuildingHealthUpgradesData healUpgrades;
    BuildingRTBUpgradesData rtbUpgrades;
    engine::Vector3 playerStart;
    engine::Vector3 checkpoint;
    std::vector<PoolEntry> pool;
    std::vector<Chunk> chunks;

    /// Parses the file; on any error logs what is wrong and returns nothing.
    static std::optional<LevelFile> Load(const std::filesystem::path& file);
    static std::optional<LevelFile> Parse(const std::string& text, const std::string& origin);
};

}  // namespace outpost
