/*
 * Applies changes to balances, rank, missions, troops and building levels, and stores each one in
 * the same call. Awake loads the state first. Balances live here and are written straight to the
 * preferences, so they work without a SaveData; the other records live in SaveData, and without it
 * their changes are logged as not kept. Worker units tie the two together: earning them raises a
 * running total, which in turn can raise the rank held in SaveData.
 */
#include "game/state/SaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Debug.h"
#include "engine/Preferences.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/BuildingBase.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/DesignEvents.h"
#include "game/state/Epoch.h"
#include "game/state/SaveData.h"

namespace outpost {

using engine::Preferences;

namespace {
const auto registration = engine::RegisterComponent<SaveSystem>("outpost::SaveSystem")
                              .Field("PlayerRankUpdatedEvent", &SaveSystem::PlayerRankUpdatedEvent)
                              .Field("saveData", &SaveSystem::saveData);

const std::string kTotalWorkUnitsKey = "Total_" + CurrencyKey(CurrencyTypes::WORKER_UNITS);

// Balances are stored as 32-bit integers: they stop at the limits, as wrapping would turn a full
// purse negative and make the worker-unit total run backwards.
int SaturatingAdd(int a, int b) {
    // Widening one operand makes the whole addition 64-bit: 2147483600 + 100 gives 2147483700,
    // which is then clamped to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// The operation's name completes the logged sentence. Callers decide what a false result stops:
// some return at once, others still send their design event.
bool SaveSystem::HasSaveData(std::string_view operation) const {
    if (saveData) return true;
    engine::Debug::LogError("SaveSystem has no save data: " + std::string(operation) + " is not kept");
    return false;
}

// Has to run before currencies is indexed, since operator[] would insert an entry for the unknown
// type.
bool SaveSystem::KnownCurrency(CurrencyTypes type) {
    if (IsCurrency(type)) return true;
    engine::Debug::LogError("SaveSystem: unknown currency type " + std::to_string(static_cast<int>(type)) +
                            "; no balance changed");
    return false;
}

void SaveSystem::Awake() {
    // A first launch writes every starting value, which must not be left half-written.
    Preferences::Batch batch("the starting balances");
    LoadCurrency(CurrencyTypes::MONEY);
    LoadCurrency(CurrencyTypes::WORKER_UNITS);
    totalWorkUnits = SaveData::LoadInt(kTotalWorkUnitsKey);
    if (saveData) saveData->LoadAllData();
}

void SaveSystem::LoadCurrency(CurrencyTypes type) { currencies[type] = SaveData::LoadInt(CurrencyKey(type)); }

// Looks the type up with find, so asking for a type that was not loaded gives 0 and adds no entry.
int SaveSystem::GetCurrencyAmount(CurrencyTypes type) const {
    auto it = currencies.find(type);
    return it == currencies.end() ? 0 : it->second;
}

// A negative amount spends. The balance's floor is the int minimum, not zero. Returns the new
// balance, or 0 for an unknown type.
int SaveSystem::AddCurrencyAmount(CurrencyTypes type, int amount) {
    if (!KnownCurrency(type)) return 0;
    // The balance, its total and the rank it buys move together.
    Preferences::Batch batch("a change of " + CurrencyKey(type));
    int& balance = currencies[type];
    balance = SaturatingAdd(balance, amount);
    Preferences::SetInt(CurrencyKey(type), balance);
    // The total counts what was earned, not what is left: from zero, earning 50 and spending 30
    // leaves a balance of 20 and a total of 50. Spending therefore cannot delay a rank.
    if (amount > 0 && type == CurrencyTypes::WORKER_UNITS) {
        totalWorkUnits = SaturatingAdd(totalWorkUnits, amount);
        Preferences::SetInt(kTotalWorkUnitsKey, totalWorkUnits);
        AdvanceRank();
    }
    return balance;
}

// Moves up at most one rank per call. With thresholds of 10 and 30, a total that jumps from 0 to
// 40 takes rank 0 to rank 1; the next gain of worker units takes it to rank 2.
void SaveSystem::AdvanceRank() {
    if (!saveData) return;
    const auto& rows = saveData->playerDamageModifierPerRank.data;
    // The cast relies on a rank that is not negative, which LoadAllData ensures when the table has
    // rows. An empty table returns at the check below.
    const auto rank = static_cast<std::size_t>(saveData->playerRank);
    // The top rank stays the top rank: there is no row to read beyond it.
    if (rank + 1 >= rows.size()) return;
    if (totalWorkUnits < rows[rank].pointsRequiredForNextRank) return;
    saveData->UpdatePlayerRank();
    // The threshold comes from the row being left, the name from the row being entered. The local
    // rank still holds the old value after UpdatePlayerRank, so rank + 1 is the new row.
    if (PlayerRankUpdatedEvent) PlayerRankUpdatedEvent->Raise(rows[rank + 1].rankName);
}

// Overwrites the balance without touching the worker-unit total or the rank, even when the amount
// is higher than before.
int SaveSystem::SetCurrencyAmount(CurrencyTypes type, int amount) {
    if (!KnownCurrency(type)) return 0;
    currencies[type] = amount;
    Preferences::SetInt(CurrencyKey(type), amount);
    return amount;
}

// Callers get the live records, not a copy: LevelController clears missionCompleted through this
// reference, and an edit made that way is stored by the next UpdateMissionData. Without a SaveData
// they get a stand-by list, which the methods here do not write.
MissionsData& SaveSystem::GetMissions() { return saveData ? saveData->AllMissions : unsavedMissions_; }

// Overloads are chosen by the static type of the argument: a purchase passed as a
// MissionController reference takes the other overload, which marks it completed whatever has been
// paid.
void SaveSystem::UpdateMissionStatus(const PurchaseMissionController& mission) {
    if (!HasSaveData("purchase progress")) return;
    auto& records = saveData->AllMissions.missionData;
    const bool completed = mission.CurrencyContainer == mission.PurchaseCost();
    auto it = std::ranges::find(records, mission.MissionID(), &MissionData::missionID);
    if (it != records.end()) {
        it->missionProgress = mission.CurrencyContainer;
        it->missionCompleted = completed;
    } else {
        // The values fill MissionData by position (id, progress, time stamp, completed, purchase
        // completed), so reordering that struct's members would change their meaning here and in
        // the overload below.
        records.push_back({mission.MissionID(), mission.CurrencyContainer, 0, completed, false});
    }
    saveData->UpdateMissionData();
}

// Does not return early without a SaveData, because the design event is sent either way. An
// existing record keeps its missionProgress.
void SaveSystem::UpdateMissionStatus(const MissionController& mission) {
    const bool kept = HasSaveData("mission completion");
    if (kept) {
        auto& records = saveData->AllMissions.missionData;
        auto it = std::ranges::find(records, mission.MissionID(), &MissionData::missionID);
        if (it != records.end()) {
            it->timeStamp = Epoch::Current();
            it->missionCompleted = true;
        } else {
            records.push_back({mission.MissionID(), 0, Epoch::Current(), true, false});
        }
    }
    DesignEvents::Send("MissionCompleted:" + std::to_string(mission.MissionID()));
    if (kept) saveData->UpdateMissionData();
}

// Changes existing records only. A mission without one gets none, and the new time stamp marks the
// reset rather than a completion.
void SaveSystem::ResetMissionStatus(const MissionController& mission) {
    const bool kept = HasSaveData("mission reset");
    if (kept) {
        for (auto& record : saveData->AllMissions.missionData) {
            if (record.missionID != mission.MissionID()) continue;
            record.timeStamp = Epoch::Current();
            record.missionCompleted = false;
        }
    }
    DesignEvents::Send("MissionCompleted:" + std::to_string(mission.MissionID()));
    if (kept) saveData->UpdateMissionData();
}

void SaveSystem::AddPlayerTroop(const PlayerAIController& troop) { AddPlayerTroop(troop.unitType); }

void SaveSystem::RemovePlayerTroop(const PlayerAIController& troop) { RemovePlayerTroop(troop.unitType); }

// Keeps one row per unit type: the first troop of a type adds a row with amount 1, later ones
// raise it.
void SaveSystem::AddPlayerTroop(PlayerAIType unitType) {
    if (!HasSaveData("a new troop")) return;
    auto& troops = saveData->playerSavedTroops.troopData;
    auto it = std::ranges::find(troops, unitType, &PlayerTroopData::unitType);
    if (it != troops.end()) {
        it->amount += 1;
    } else {
        troops.push_back({unitType, 1});
    }
    saveData->UpdateTroopData();
}

void SaveSystem::RemovePlayerTroop(PlayerAIType unitType) {
    if (!HasSaveData("a lost troop")) return;
    auto& troops = saveData->playerSavedTroops.troopData;
    auto it = std::ranges::find(troops, unitType, &PlayerTroopData::unitType);
    // The amount stops at 0 and the row stays, ready for the next troop of that type. A type
    // without a row is left alone.
    if (it != troops.end()) it->amount = std::max(0, it->amount - 1);
    saveData->UpdateTroopData();
}

BuildingBase* SaveSystem::BuildingOf(const engine::GameObject& object) const {
    auto* building = object.GetComponent<BuildingBase>();
    if (!building) engine::Debug::LogError("SaveSystem: " + object.name() + " is no building; it has no level");
    return building;
}

// A lookup that can write: a building asked about for the first time gets a record at level 0,
// stored at once.
int SaveSystem::GetBuildingLevel(const engine::GameObject& buildingObject) {
    const BuildingBase* building = BuildingOf(buildingObject);
    if (!building || !HasSaveData("a building level")) return 0;
    auto& buildings = saveData->buildingsData.data;
    auto it = std::ranges::find(buildings, building->buildingID, &BuildingData::buildingID);
    if (it != buildings.end()) return it->buildingLevel;
    buildings.push_back({building->buildingID, 0});
    saveData->UpdateBuildingsData();
    return 0;
}

void SaveSystem::UpdateBuildingLevel(engine::GameObject& buildingObject) {
    BuildingBase* building = BuildingOf(buildingObject);
    if (!building || !HasSaveData("a building upgrade")) return;
    // Only a building that already has a record is raised, and GetBuildingLevel is what creates
    // it, so that call has to come first. The component's level and the stored one go up together;
    // raising just one would make them disagree after a reload.
    for (auto& record : saveData->buildingsData.data) {
        if (record.buildingID != building->buildingID) continue;
        building->buildingLevel += 1;
        record.buildingLevel += 1;
        engine::Debug::Log("Update: " + std::to_string(building->buildingLevel));
        engine::Debug::Log("Update: " + std::to_string(record.buildingLevel));
    }
    saveData->UpdateBuildingsData();
}

// The key is written even without a SaveData, so the next load still finds the checkpoint passed.
// Since loading tests only for the key, storing 0 would not undo it.
void SaveSystem::PastCheckpoint() {
    Preferences::SetInt("PastCheckpoint", 1);
    if (saveData) saveData->PastCheckpoint = true;
}

}  // namespace outpost
