/*
 * Loads the level's records from the preference store into the component's public fields and
 * writes them back as text. LoadAllData fills the fields; other code then changes them in place
 * and calls the matching Update method, as a change reaches the store only through that call. A
 * stored value that cannot be read is copied aside and logged before a fresh one takes its place.
 * LoadInt is static, so SaveSystem reads its balances by the same rules.
 */
#include "game/state/SaveData.h"

#include <algorithm>
#include <limits>

#include "engine/Debug.h"
#include "engine/Preferences.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/RecordRegistration.h"
#include "game/state/RecordJson.h"

namespace outpost {

using engine::Preferences;

namespace {
const auto objects = engine::RegisterRecord<SceneObjectList>("outpost::SceneObjectList").Field("list", &SceneObjectList::list);
const auto registration =
    engine::RegisterComponent<SaveData>("outpost::SaveData")
        .Field("playerDamageModifierPerRank", &SaveData::playerDamageModifierPerRank)
        .Field("troopsBuildData", &SaveData::troopsBuildData)
        .Field("healUpgradesData", &SaveData::healUpgradesData)
        .Field("rtbUpgradeData", &SaveData::rtbUpgradeData)
        .Field("playerAITypes", &SaveData::playerAITypes)
        .Field("checkpointStart", &SaveData::checkpointStart)
        // Every reader indexes the rank table with the player's rank.
        .Check([](const SaveData& data, engine::ReadContext& context) {
            // LoadAllData clamps the rank into this table, and an empty table has no valid rank to
            // clamp to.
            if (!data.playerDamageModifierPerRank.data.empty()) return;
            engine::ReadContext::Step step(context, "playerDamageModifierPerRank");
            context.Fail("expected a rank table of at least one row");
        });
}  // namespace

void SaveData::KeepUnreadable(const std::string& what, const std::string& key, const std::string& reason) {
    // Keep the player's value, in its own type, before the next write replaces it.
    const std::string copyKey = key + "_unreadable";
    // The first copy wins: if "BuildingData" becomes unreadable twice, the copy still holds the
    // earlier text.
    if (!Preferences::HasKey(copyKey)) Preferences::CopyKey(key, copyKey);
    engine::Debug::LogError("SaveData: the " + what + " \"" + key + "\" cannot be read (" + reason +
                            "); starting it afresh, the original is kept under \"" + copyKey + "\"");
}

template <class T>
std::optional<T> SaveData::LoadRecord(const std::string& key) {
    // Absence is normal on a first launch, so it is neither logged nor copied.
    if (!Preferences::HasKey(key)) return std::nullopt;
    // A value of another type reads as empty text, which no record is.
    const std::string text = Preferences::GetString(key);
    if (text.empty()) {
        KeepUnreadable("record", key, "it holds no record text");
        return std::nullopt;
    }
    // DeserializeRecord fills a record of its own, so a failure halfway through leaves nothing
    // half-read in the fields.
    try {
        return DeserializeRecord<T>(text);
    } catch (const nlohmann::json::exception& e) {
        KeepUnreadable("record", key, e.what());
        return std::nullopt;
    }
}

int SaveData::LoadInt(const std::string& key) {
    if (!Preferences::HasKey(key)) {
        Preferences::SetInt(key, 0);
        return 0;
    }
    if (auto value = Preferences::TryGetInt(key)) return *value;
    KeepUnreadable("value", key, "it is not a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max()));
    // Must follow KeepUnreadable, which copies the value this write replaces.
    Preferences::SetInt(key, 0);
    return 0;
}

void SaveData::LoadAllData() {
    AllMissions = LoadRecord<MissionsData>("MissionsData").value_or(MissionsData{});
    // Every record's text is made here, at load, so that a change in play writes only itself.
    missionsText_.Text(AllMissions);
    playerRank = LoadInt("PlayerRank");
    int rows = static_cast<int>(playerDamageModifierPerRank.data.size());
    // With 5 rows, a stored 7 becomes 4 and a stored -1 becomes 0. Only the field changes, not the
    // stored rank. Without rows the clamp's upper bound would be -1, below its lower one, so it is
    // skipped.
    if (rows > 0 && (playerRank < 0 || playerRank >= rows)) {
        // Every reader indexes the rank table with it; a shorter table must not crash the game.
        engine::Debug::LogWarning("SaveData: stored rank " + std::to_string(playerRank) + " is outside the rank table");
        playerRank = std::clamp(playerRank, 0, rows - 1);
    }
    playerSavedTroops = LoadRecord<PlayerTroopsData>("PlayerUnits").value_or(PlayerTroopsData{});
    buildingsData = LoadRecord<BuildingsData>("BuildingData").value_or(BuildingsData{});
    // Only the key's presence counts; its value is not read.
    PastCheckpoint = Preferences::HasKey("PastCheckpoint");
}

void SaveData::UpdateMissionData() { Preferences::SetString("MissionsData", missionsText_.Text(AllMissions)); }

void SaveData::UpdateTroopData() { Preferences::SetString("PlayerUnits", SerializeRecord(playerSavedTroops)); }

void SaveData::UpdateBuildingsData() { Preferences::SetString("BuildingData", SerializeRecord(buildingsData)); }

// Does not check the table itself: the caller must know that a next row exists, as
// SaveSystem::AdvanceRank does.
void SaveData::UpdatePlayerRank() {
    playerRank += 1;
    Preferences::SetInt("PlayerRank", playerRank);
}

}  // namespace outpost
