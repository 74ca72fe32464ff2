#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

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

private:
    static bool ChunksReady();
    engine::Routine RestoreWhenChunksReady();
    void RestoreMission(MissionController& mission, MissionData& record);
    void RestorePurchase(PurchaseMissionController& purchase, const MissionData& record);

    bool restored_ = false;
};

}  // namespace outpost
