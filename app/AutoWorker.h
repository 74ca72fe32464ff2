#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/state/GameEvents.h"

namespace outpost {

class CurrencyExchangeMissionController;
class CurrencyMissionController;
class MissionController;

/// Stands in for the player in headless runs: works every enabled mission by raising its
/// started event on the level's channel, as the commander does when the stick is released.
/// It walks into a fight first, and only once troops stand beside the hero; it empties full coin
/// piles and walks out so they refill, exchanges its worker units at a bank, and buys only what
/// it can pay for whole.
class AutoWorker : public engine::Component {
public:
    /// Puts one on an object that survives scene loads.
    static void Spawn();

    void Update() override;

private:
    /// True when `mission` is one this bot handles itself (a pile or a bank).
    bool WorkMoney(MissionController& mission, IntEvent& started);
    void WorkPile(CurrencyMissionController& pile, IntEvent& started);
    static void WorkBank(CurrencyExchangeMissionController& bank, IntEvent& started);
    static bool CanPay(const MissionController& mission);
    /// Enters `mission` if it is a fight the squad can take on; false to leave it for now.
    static bool EnterFight(MissionController& mission);
    static int LivingSquad();

    std::vector<engine::Handle<CurrencyMissionController>> inPiles_;  ///< piles being emptied
};

}  // namespace outpost
