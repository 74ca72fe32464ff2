#pragma once

#include <string>

#include "game/missions/MissionController.h"
#include "game/state/CurrencyTypes.h"

namespace outpost {

/// A bank: working its zone converts the player's whole balance of one currency into another,
/// in about three seconds of objects flying from the HUD into the bank and back out. One
/// exchange per entry; never completes and is never saved.
class CurrencyExchangeMissionController : public MissionController {
public:
    /// Most outgoing objects of one exchange; a larger sum is paid in bigger pieces.
    static constexpr int kMostOutgoing = 150;
    /// Seconds over which the incoming objects, then the outgoing ones, are spread.
    static constexpr float kLegSeconds = 1.5f;

    // Set in the scene unless noted.
    CurrencyTypes currencyTypeFrom = CurrencyTypes::WORKER_UNITS;
    CurrencyTypes currencyTypeTo = CurrencyTypes::MONEY;
    int exchangeRate = 20;
    MissionRewards currencyExchangeData;  ///< its template flies into the bank
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;        ///< (new balance of To, mission id)
    IntPairEvent* UpdateWorkerUnitsForExchangeEvent = nullptr;   ///< (new balance of From, mission id)
    engine::Handle<engine::GameObject> targetCurrencyFrom;
    engine::Handle<engine::GameObject> originCurrencyTo;
    std::string tagStarsStartPosition;
    std::string tagCurrencyStartPosition;
    engine::Handle<engine::GameObject> starsPosition;                ///< found by tag when created
    engine::Handle<engine::GameObject> moneyPosition;                ///< found by tag when created
    engine::Handle<engine::GameObject> starCurrencyUpdatedPosition;  ///< made when created
    bool alreadyEntered = false;
    int amountToGive = 1;  ///< units credited per outgoing object

    void Awake() override;
    void MissionEntered() override;
    void MissionExited() override;
    engine::Routine MissionInProgress() override;

    /// One debit of `currencyTypeFrom` after `waitTime`, with its object flying into the bank.
    engine::Routine InstantiateFromCurrency(float waitTime);
    /// One credit of `amountToGive` after `waitTime`, with its object flying to the HUD.
    engine::Routine InstantiateToCurrency(float waitTime);

    /// (pieces, units per piece) paid out for `units` of the target currency.
    static std::pair<int, int> Payout(int units);

private:
    /// Schedules the debits and credits of one exchange of `balance`; returns when the last
    /// credit is due plus one spacing, counted from now.
    float ScheduleExchange(int balance);
};

}  // namespace outpost
