#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/state/GameEvents.h"

namespace outpost {

class MissionController;

/// Numbers the missions of one level chunk (20 ids per chunk) and enables them when it first runs.
/// Missions switched off at level start (a purchase's reward, say) get ids of their own from a
/// range above every numbered id, so each keeps its own saved record.
class LevelChunkController : public engine::Component {
public:
    static constexpr int kIdsPerChunk = 20;
    /// Where the ids of missions switched off at level start begin; numbered ids stay below it.
    static constexpr int kInactiveIdBase = 1 << 30;
    /// The highest chunk id whose mission ids, of either range, still fit in an int.
    static constexpr int kMaxChunkId = (kInactiveIdBase - kIdsPerChunk) / kIdsPerChunk;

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
