#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/documents/StoredListText.h"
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
    /// Writes AllMissions, serialising only the records that changed since the last write.
    void UpdateMissionData();
    void UpdateTroopData();
    void UpdateBuildingsData();
    /// One rank up, written at once.
    void UpdatePlayerRank();

    /// The int under `key`. An absent one is written as 0; one that holds no int (text, a number
    /// beyond the int range) is reported, kept aside like an unreadable record and read as 0.
    static int LoadInt(const std::string& key);

private:
    template <class T>
    std::optional<T> LoadRecord(const std::string& key);
    /// Copies the stored value under `<key>_unreadable` unless an earlier copy is there.
    static void KeepUnreadable(const std::string& what, const std::string& key, const std::string& reason);

    engine::StoredListText<MissionsData, MissionData> missionsText_{&MissionsData::missionData};
};

}  // namespace outpost
