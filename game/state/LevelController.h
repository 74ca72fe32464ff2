#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace outpost {

struct MissionData;
class MissionController;
class PurchaseMissionController;

/// Puts the level's missions back into the saved state when the level starts.
class LevelController : public engine::Component {
public:
    engine::Handle<engine::GameObject> missionsParent;  ///< set in the scene

    void Start() override;
    /// Applies the saved records; runs once every active chunk has enabled its missions (chunks
    /// run first by their execution order).
    void RestoreMissions();
    bool Restored() const { return restored_; }
    /// Called by each chunk once it has enabled its missions. A chunk switched on after the
    /// level was restored gets the records of its own missions applied.
    void OnChunkReady(const std::vector<MissionController*>& chunkMissions);

private:
    void Restore(const std::vector<MissionController*>& missions);
    void RestoreMission(MissionController& mission, MissionData& record);
    void RestorePurchase(PurchaseMissionController& purchase, const MissionData& record);

    bool restored_ = false;
};

}  // namespace outpost
