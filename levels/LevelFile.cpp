/*
 * Turns level JSON into a LevelFile. Load reads the whole file into a string and hands it to
 * Parse, which runs FromJson over it; FromJson fills the tables, positions, pool and chunks
 * through the small Read helpers and ends with CheckChunks. The helpers report bad data by
 * throwing, and Parse is the one place that catches, so a caller gets either a complete level or
 * nothing plus a log line.
 */
#include "levels/LevelFile.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/Debug.h"
#include "game/state/LevelChunkController.h"
#include "game/state/RecordJson.h"

namespace outpost {
namespace {

using Json = RecordJson;

// An absent key gives a default vector, but a present one must be exact: [1, 2] throws instead of
// being padded.
engine::Vector3 ReadVector(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_array() || it->size() != 3) throw std::runtime_error(std::string(key) + " must be [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The fallback covers only an absent key. A name that is present but not in the map throws, and
// the match is case-sensitive, so "plant" is an error and not PLANT.
MissionType ReadMissionType(const Json& j, const char* key, MissionType fallback) {
    static const std::map<std::string, MissionType> names{
        {"SHOOTING", MissionType::SHOOTING},         {"PLANT", MissionType::PLANT},
        {"GRENADE_THROW", MissionType::GRENADE_THROW}, {"KNEELING", MissionType::KNEELING},
        {"COLLECT_MONEY", MissionType::COLLECT_MONEY}, {"WORKING_EARTH", MissionType::WORKING_EARTH},
        {"HAPPY_WIN", MissionType::HAPPY_WIN},         {"NO_MISSION", MissionType::NO_MISSION}};
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    auto found = names.find(it->get<std::string>());
    if (found == names.end()) throw std::runtime_error("unknown mission type " + it->get<std::string>());
    return found->second;
}

LevelFile::Mission ReadMission(const Json& j) {
    LevelFile::Mission m;
    m.name = j.at("name").get<std::string>();
    m.type = ReadMissionType(j, "type", MissionType::SHOOTING);
    ReadMember(j, "finalValue", m.finalValue);
    ReadMember(j, "replayTime", m.replayTime);
    m.position = ReadVector(j, "position");
    // Without a "reward" key the optional stays empty. With one, "prefab" is required, while a
    // missing "changeTo" reads as NO_MISSION.
    if (auto r = j.find("reward"); r != j.end()) {
        LevelFile::Reward reward;
        reward.prefab = r->at("prefab").get<std::string>();
        ReadMember(*r, "amount", reward.amount);
        reward.changeTo = ReadMissionType(*r, "changeTo", MissionType::NO_MISSION);
        m.reward = reward;
    }
    return m;
}

// Saved mission records are keyed by ids derived from the chunk id, 20 per chunk: chunks that
// share or overflow their ids would mix up the player's progress.
void CheckChunks(const std::vector<LevelFile::Chunk>& chunks) {
    std::set<int> ids;
    for (const auto& chunk : chunks) {
        const std::string name = "chunk " + std::to_string(chunk.id);
        if (chunk.id < 0) throw std::runtime_error(name + ": ids start at 0");
        // insert reports false in its second member when the id is already in the set, which is
        // how a duplicate shows.
        if (!ids.insert(chunk.id).second) throw std::runtime_error(name + " appears twice");
        // A chunk may be exactly full: with 20 ids, 20 missions pass and 21 throw.
        if (static_cast<int>(chunk.missions.size()) > LevelChunkController::kIdsPerChunk) {
            throw std::runtime_error(name + " holds " + std::to_string(chunk.missions.size()) + " missions; at most " +
                                     std::to_string(LevelChunkController::kIdsPerChunk) + " fit");
        }
    }
}

LevelFile FromJson(const Json& j) {
    LevelFile level;
    level.scene = j.at("scene").get<std::string>();
    ReadMember(j, "ranks", level.ranks.data);
    // Tested after reading, so an explicitly empty "ranks" array is refused as well.
    if (level.ranks.data.empty()) throw std::runtime_error("the rank table needs at least one row");
    ReadMember(j, "troopUpgrades", level.troopUpgrades.data);
    ReadMember(j, "healUpgrades", level.healUpgrades.data);
    ReadMember(j, "rtbUpgrades", level.rtbUpgrades.data);
    if (auto p = j.find("player"); p != j.end()) level.playerStart = ReadVector(*p, "position");
    if (auto c = j.find("checkpoint"); c != j.end()) level.checkpoint = ReadVector(*c, "position");
    // The pool may be left out, which gives an empty list; an entry without "expand" may expand.
    for (const auto& entry : j.value("pool", Json::array())) {
        level.pool.push_back({entry.at("prefab").get<std::string>(), entry.value("amount", 0), entry.value("expand", true)});
    }
    for (const auto& c : j.at("chunks")) {
        LevelFile::Chunk chunk;
        chunk.id = c.at("id").get<int>();
        chunk.position = ReadVector(c, "position");
        for (const auto& m : c.at("missions")) chunk.missions.push_back(ReadMission(m));
        level.chunks.push_back(std::move(chunk));
    }
    // Runs once the list is complete, because finding a repeated id means comparing across chunks.
    CheckChunks(level.chunks);
    return level;
}

}  // namespace

std::optional<LevelFile> LevelFile::Parse(const std::string& text, const std::string& origin) {
    try {
        // Syntax errors and the helpers' own exceptions both surface here; origin only labels the
        // log line, so text that came from no file can be parsed too.
        return FromJson(Json::parse(text));
    } catch (const std::exception& e) {
        engine::Debug::LogError("Level file " + origin + " is not valid: " + e.what());
        return std::nullopt;
    }
}

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("Level file " + file.string() + " cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace outpost
