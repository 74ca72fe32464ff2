#pragma once

#include "engine/Component.h"

namespace outpost {

class MissionController;

/// Stands in for the player in headless runs: works every enabled mission by raising its
/// started event on the level's channel, as the commander does when the stick is released.
class AutoWorker : public engine::Component {
public:
    /// Puts one on an object that survives scene loads.
    static void Spawn();

    void Update() override;

private:
    static bool CanPay(const MissionController& mission);
};

}  // namespace outpost
