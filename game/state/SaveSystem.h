#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "game/squad/PlayerAIType.h"
#include "game/state/CurrencyTypes.h"
#include "game/state/GameEvents.h"
#include "game/state/MissionsData.h"
#include "game/state/SceneSingleton.h"

namespace engine {
class GameObject;
}

namespace outpost {

class BuildingBase;
class MissionController;
class PlayerAIController;
class PurchaseMissionController;
class SaveData;

/// The access point to everything the game keeps between launches. Every change is written to
/// the preference store at once.
class SaveSystem : public SceneSingleton<SaveSystem> {
public:
    StringEvent* PlayerRankUpdatedEvent = nullptr;
    std::map<CurrencyTypes, int> currencies;
    int totalWorkUnits = 0;
    engine::Handle<SaveData> saveData;  ///< set in the scene

    /// Loads the balances and the records (when the component is created).
    void Awake() override;

    int GetCurrencyAmount(CurrencyTypes type) const;
    /// Adds `amount` (negative to spend) and returns the new balance; worker-unit gains count
    /// toward the rank, one rank step per call at most.
    int AddCurrencyAmount(CurrencyTypes type, int amount);
    int SetCurrencyAmount(CurrencyTypes type, int amount);
    int GetTotalWorkUnits() const { return totalWorkUnits; }

    MissionsData& GetMissions();
    void UpdateMissionStatus(const PurchaseMissionController& missionController);
    void UpdateMissionStatus(const MissionController& missionController);
    void ResetMissionStatus(const MissionController& missionController);

    /// One more saved troop of the joining troop's type.
    void AddPlayerTroop(const PlayerAIController& troop);
    /// One saved troop fewer of the leaving troop's type, never below 0.
    void RemovePlayerTroop(const PlayerAIController& troop);
    void AddPlayerTroop(PlayerAIType unitType);
    void RemovePlayerTroop(PlayerAIType unitType);

    /// The level of the building on `building` (found by its id); a building without a record
    /// gets one at level 0.
    int GetBuildingLevel(const engine::GameObject& building);
    /// Raises the building's record and the building's own level by one.
    void UpdateBuildingLevel(engine::GameObject& building);

    void PastCheckpoint();

private:
    void LoadCurrency(CurrencyTypes type);
    void AdvanceRank();
    /// False, with an error in the log, when the scene gave this instance no records to keep.
    bool HasSaveData(std::string_view operation) const;
    /// The building component of `object`; null, with an error in the log, when it has none.
    BuildingBase* BuildingOf(const engine::GameObject& object) const;
    static bool KnownCurrency(CurrencyTypes type);

    MissionsData unsavedMissions_;  ///< what GetMissions answers without save data
};

}  // namespace outpost
