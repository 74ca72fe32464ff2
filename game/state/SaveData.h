#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "game/squad/PlayerAIType.h"
#include "game/state/BuildingUpgradeTables.h"
#include "game/state/BuildingsData.h"
#include "game/state/MissionsData.h"
#include "game/state/PlayerRanksData.h"
#include "game/state/PlayerTroopsData.h"
#include "game/state/SceneDictionaries.h"

namespace outpost {

/// The level's saved records and its progression tables (the tables are set in the scene).
class SaveData : public engine::Component {
public:
    // Persisted records.
    MissionsData AllMissions;
    PlayerTroopsData playerSavedTroops;
    BuildingsData buildingsData;
    int playerRank = 0;
    bool PastCheckpoint = false;

    // Set in the scene.
    PlayerRanksData playerDamageModifierPerRank;
    BuildingTroopUpgradesData troopsBuildData;
    BuildingHealthUpgradesData healUpgradesData;
    BuildingRTBUpgradesData rtbUpgradeData;
    PlayerTypeSceneObjectDictionary playerAITypes;
    engine::Handle<engine::GameObject> checkpointStart;

    /// Reads every record from the preference store; absent ones start empty.
    void LoadAllData();
    void UpdateMissionData();
    void UpdateTroopData();
    void UpdateBuildingsData();
    /// One rank up, written at once.
    void UpdatePlayerRank();

private:
    template <class T>
    std::optional<T> LoadRecord(const std::string& key);
};

}  // namespace outpost
