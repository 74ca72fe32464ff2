#pragma once

#include "engine/Component.h"

namespace outpost {

struct MissionData;
class MissionController;
class PurchaseMissionController;

/// Puts the level's missions back into the saved state when the level starts.
class LevelController : public engine::Component {
public:
    engine::GameObject* missionsParent = nullptr;  ///< set in the scene

    void Start() override;
    /// Applies the saved records; runs once every active chunk has enabled its missions.
    void RestoreMissions();
    bool Restored() const { return restored_; }
    /// Called by each chunk once it has enabled its missions.
    void OnChunkReady();

private:
    static bool ChunksReady();
    void RestoreMission(MissionController& mission, MissionData& record);
    void RestorePurchase(PurchaseMissionController& purchase, const MissionData& record);

    bool waiting_ = false;
    bool restored_ = false;
};

}  // namespace outpost
