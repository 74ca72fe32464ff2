#pragma once

#include "game/missions/MissionController.h"
#include "game/state/CurrencyTypes.h"

namespace outpost {

/// A pile of coins: while the player works its zone, coins fly to the player one at a time;
/// while nobody is there, the pile refills up to its capacity. Never completes and is never saved.
class CurrencyMissionController : public MissionController {
public:
    // Set in the scene unless noted.
    CurrencyTypes currencyType = CurrencyTypes::MONEY;
    float drainRate = 0.5f;
    float replenishRate = 0.5f;
    int currencyContainer = 0;  ///< coins in the pile; not saved
    int maxCurrencyContainer = 0;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;  ///< (coins in the pile, mission id)
    bool alreadyReplenishing = false;

    int CurrencyContainer() const { return currencyContainer; }

    void EnableMissionEventCallback(int item) override;
    void MissionEntered() override;
    void MissionExited() override;
    engine::Routine MissionInProgress() override;

    /// Endless until stopped: one coin back every `replenishRate` seconds while below capacity.
    /// Each start is a routine of its own, so two enables refill twice as fast.
    engine::Routine RefillCurrency();
    /// Sends one pooled coin from the pile toward the player.
    void InstantiateCurrency();

private:
    void RaiseCount() const;
};

}  // namespace outpost
