#pragma once

#include "engine/Component.h"

namespace outpost {

class MissionController;

/// Stands in for the player in headless runs: works every enabled mission by raising its
/// started event on the level's channel, as the commander does when the stick is released.
/// It walks into a fight first, and only once troops stand beside the hero.
class AutoWorker : public engine::Component {
public:
    /// Puts one on an object that survives scene loads.
    static void Spawn();

    void Update() override;

private:
    static bool CanPay(const MissionController& mission);
    /// Enters `mission` if it is a fight the squad can take on; false to leave it for now.
    static bool EnterFight(MissionController& mission);
    static int LivingSquad();
};

}  // namespace outpost
