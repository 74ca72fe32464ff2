#include "game/state/LevelChunkController.h"

#include "engine/Debug.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "game/missions/MissionController.h"
#include "game/state/LevelController.h"

namespace outpost {

void LevelChunkController::Awake() {
    missions_ = gameObject().GetComponentsInChildren<MissionController>(false);
    if (static_cast<int>(missions_.size()) > kIdsPerChunk) {
        engine::Debug::LogWarning("LevelChunkController: chunk " + std::to_string(chunkID) + " holds " +
                                  std::to_string(missions_.size()) + " missions; ids overlap the next chunk");
    }
    for (std::size_t i = 0; i < missions_.size(); ++i) {
        missions_[i]->missionID = chunkID * kIdsPerChunk + static_cast<int>(i) + 1;
    }
}

void LevelChunkController::Start() {
    if (EnableMissionEvent) {
        for (auto* mission : missions_) EnableMissionEvent->Raise(mission->missionID);
    }
    missionsEnabled_ = true;
    for (auto* level : engine::FindObjectsOfType<LevelController>()) level->OnChunkReady(missions_);
}

}  // namespace outpost
