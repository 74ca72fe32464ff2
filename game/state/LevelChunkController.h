#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/state/GameEvents.h"

namespace outpost {

class MissionController;

/// Numbers the missions of one level chunk (20 ids per chunk) and enables them when it first runs.
class LevelChunkController : public engine::Component {
public:
    static constexpr int kIdsPerChunk = 20;
    /// The highest chunk id whose mission ids still fit in an int.
    static constexpr int kMaxChunkId = (2147483647 - kIdsPerChunk) / kIdsPerChunk;

    int chunkID = 0;  ///< set in the scene
    IntEvent* EnableMissionEvent = nullptr;

    int ChunkID() const { return chunkID; }
    /// True once the chunk has raised the enable events of its missions.
    bool MissionsEnabled() const { return missionsEnabled_; }

    void Awake() override;
    void Start() override;

private:
    std::vector<engine::Handle<MissionController>> missions_;
    bool missionsEnabled_ = false;
};

}  // namespace outpost
