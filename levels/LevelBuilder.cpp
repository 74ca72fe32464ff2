/*
 * Turns a level description into live scene objects. Build creates the checkpoint, save system,
 * player object and pool, then a tree of missions parent, chunks and missions, and lastly the
 * visuals. The helpers create objects, add their components, copy settings from the level data and
 * connect event channels through ChannelWiring where needed. A template name that is not found is
 * logged and the build goes on.
 */
#include "levels/LevelBuilder.h"

#include "engine/Assets.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/combat/ObjectPool.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionObjectController.h"
#include "game/missions/MissionRewindController.h"
#include "game/state/LevelChunkController.h"
#include "game/state/LevelController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "levels/ChannelWiring.h"
#include "levels/LevelPrefabs.h"
#include "levels/LevelVisuals.h"

namespace outpost {

void LevelBuilder::Build() {
    // Comes before BuildSaveSystem, which stores this pointer as SaveData's checkpointStart.
    checkpoint_ = &engine::GameObject::Create("Checkpoint");
    checkpoint_->transform().SetPosition(level_.checkpoint);
    BuildSaveSystem();
    auto& commander = engine::GameObject::Create("Commander");
    commander.SetTag("Player");
    commander.transform().SetPosition(level_.playerStart);
    BuildPool();
    auto& missions = engine::GameObject::Create("Missions");
    auto& controller = engine::GameObject::Create("LevelController").AddComponent<LevelController>();
    controller.missionsParent = &missions;
    for (const auto& chunk : level_.chunks) BuildChunk(chunk, missions);
    LevelVisuals(level_, assets_).Add();
}

void LevelBuilder::BuildSaveSystem() {
    auto& object = engine::GameObject::Create("SaveSystem");
    auto& data = object.AddComponent<SaveData>();
    data.playerDamageModifierPerRank = level_.ranks;
    data.troopsBuildData = level_.troopUpgrades;
    data.healUpgradesData = level_.healUpgrades;
    data.rtbUpgradeData = level_.rtbUpgrades;
    data.checkpointStart = checkpoint_;
    auto& save = object.AddComponent<SaveSystem>();
    // Links the two components on this object; without it SaveSystem would log and drop record
    // changes.
    save.saveData = &data;
    ChannelWiring::Wire(save, assets_);
}

void LevelBuilder::BuildPool() {
    auto& pool = engine::GameObject::Create("ObjectPool").AddComponent<ObjectPool>();
    for (const auto& entry : level_.pool) {
        const engine::Prefab* prefab = LevelPrefabs::Find(entry.prefab);
        if (!prefab) {
            engine::Debug::LogError("Level " + level_.scene + ": no template named " + entry.prefab);
            // Skips just this entry, so the rest of the pool is still filled.
            continue;
        }
        pool.itemsToPool.push_back({prefab, entry.amount, entry.expand, nullptr});
    }
}

void LevelBuilder::BuildChunk(const LevelFile::Chunk& chunk, engine::GameObject& missionsParent) {
    auto& object = engine::GameObject::Create("Chunk " + std::to_string(chunk.id), &missionsParent);
    // Relative to the missions parent, as missions are to their chunk: with no rotation or scale,
    // a chunk at x 100 holding a mission at x 5 puts that mission at 105 from the parent.
    object.transform().SetLocalPosition(chunk.position);
    auto& controller = object.AddComponent<LevelChunkController>();
    controller.chunkID = chunk.id;
    ChannelWiring::Wire(controller, assets_);
    for (const auto& mission : chunk.missions) BuildMission(mission, object);
}

void LevelBuilder::BuildMission(const LevelFile::Mission& entry, engine::GameObject& chunkObject) {
    auto& object = engine::GameObject::Create(entry.name, &chunkObject);
    object.transform().SetLocalPosition(entry.position);
    auto& mission = object.AddComponent<MissionController>();
    ChannelWiring::Wire(mission, assets_);
    mission.missionType = entry.type;
    mission.missionFinalValue = entry.finalValue;
    mission.replayTime = entry.replayTime;
    if (entry.reward) {
        const engine::Prefab* prefab = LevelPrefabs::Find(entry.reward->prefab);
        if (!prefab) {
            engine::Debug::LogError("Level " + level_.scene + ": mission " + entry.name + " names no template " +
                                    entry.reward->prefab + "; it pays nothing");
        }
        // Assigned even when the template was not found, with a null prefab beside the amount; a
        // mission without a reward entry keeps the default data.
        mission.missionRewardsData = {prefab, entry.reward->amount, entry.reward->changeTo};
    }
    auto& zone = engine::GameObject::Create("Zone", &object);
    // Copied, and captured by value below, since the callbacks can run after Build has returned
    // and the level data read for it is gone.
    const std::string name = entry.name;
    zone.AddComponent<MissionObjectController>().actionToExecute.Add(zone, [name] {
        engine::Debug::Log("completed: " + name);
    });
    zone.AddComponent<MissionRewindController>().actionToExecute.Add(zone, [name] {
        engine::Debug::Log("reopened: " + name);
    });
    // Zone and indicator are both children of the mission object, so they follow its position.
    mission.missionZoneObject = &zone;
    mission.missionProgressIndicator = &engine::GameObject::Create("Indicator", &object);
}

}  // namespace outpost
