/*
 * Runs a bank zone: MissionInProgress reads the balance once, ScheduleExchange starts a timed
 * routine for each unit taken and each piece paid out, and the zone routine sleeps until all of
 * them are due. The balances in SaveSystem change inside those routines, step by step, and the
 * indicator events carry each new balance. `alreadyEntered` turns away a repeated start until
 * MissionExited clears it.
 */
#include "game/missions/CurrencyExchangeMissionController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "game/presentation/XTweenScale.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/missions/FlyingCurrency.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using X = CurrencyExchangeMissionController;
const auto registration = engine::RegisterComponent<X>("outpost::CurrencyExchangeMissionController")
                              .Base<MissionController>()
                              .Field("currencyTypeFrom", &X::currencyTypeFrom)
                              .Field("currencyTypeTo", &X::currencyTypeTo)
                              .Field("exchangeRate", &X::exchangeRate).Range(0, 1000000)
                              .Field("currencyExchangeData", &X::currencyExchangeData)
                              .Field("UpdateCurrencyIndicatorEvent", &X::UpdateCurrencyIndicatorEvent)
                              .Field("UpdateWorkerUnitsForExchangeEvent", &X::UpdateWorkerUnitsForExchangeEvent)
                              .Field("targetCurrencyFrom", &X::targetCurrencyFrom)
                              .Field("originCurrencyTo", &X::originCurrencyTo)
                              .Field("tagStarsStartPosition", &X::tagStarsStartPosition)
                              .Field("tagCurrencyStartPosition", &X::tagCurrencyStartPosition);
}  // namespace

void CurrencyExchangeMissionController::Awake() {
    MissionController::Awake();
    if (!tagStarsStartPosition.empty()) starsPosition = engine::GameObject::FindWithTag(tagStarsStartPosition);
    if (!tagCurrencyStartPosition.empty()) moneyPosition = engine::GameObject::FindWithTag(tagCurrencyStartPosition);
    starCurrencyUpdatedPosition = &engine::GameObject::Create("starCurrencyUpdatedPosition", &gameObject());
    engine::GameObject::Create("moneyCurrencyUpdatedPosition", &gameObject());
}

void CurrencyExchangeMissionController::MissionEntered() {
    // With completion at or past the final value the entry is ignored: no event is raised and the
    // ad counter is not prepared.
    if (!missionEnabled || missionCompletion >= missionFinalValue) return;
    if (MissionEnteredIDEvent) MissionEnteredIDEvent->Raise(missionType, missionID, missionZoneObject);
    AdController::Instance()->PrepareGraceCounter(true);
}

// MissionInProgress also calls this when it finishes, so the flag is cleared and the ad step runs
// even if the player stays in the zone.
void CurrencyExchangeMissionController::MissionExited() {
    MissionController::MissionExited();
    alreadyEntered = false;
    AdController::Instance()->WatchInterstitial();  // it decides whether one is shown
}

// The division rounds up, so the pieces together never fall short of `units`: 150 units give 150
// pieces of 1, 400 give 150 of 3, and 3000 give 150 of 20.
std::pair<int, int> CurrencyExchangeMissionController::Payout(int units) {
    if (units > kMostOutgoing) return {kMostOutgoing, (units + kMostOutgoing - 1) / kMostOutgoing};
    return {units, 1};
}

engine::Routine CurrencyExchangeMissionController::MissionInProgress() {
    if (alreadyEntered) co_return;
    // Set before the wait, since a second start during it would schedule the same balance again.
    alreadyEntered = true;
    const int balance = SaveSystem::Instance()->GetCurrencyAmount(currencyTypeFrom);
    // An empty balance skips the exchange, which also keeps ScheduleExchange from dividing by
    // zero; the zone action and the exit still follow.
    if (balance >= 1) co_await engine::WaitSeconds{ScheduleExchange(balance)};
    RunZoneAction();
    MissionExited();
}

// Needs a balance of at least 1. With 3 units at a rate of 20, the debits fall due at 0.5, 1.0 and
// 1.5 s, the 60 credits start at 2.0 s and follow 0.025 s apart, and about 3.5 is returned.
float CurrencyExchangeMissionController::ScheduleExchange(int balance) {
    const float spacing = kLegSeconds / static_cast<float>(balance);
    float delay = 0;
    for (int i = 0; i < balance; ++i) {
        delay += spacing;
        StartRoutine("InstantiateFromCurrency", InstantiateFromCurrency(delay));
    }
    // The bank's marker swells again with every exchange.
    if (auto* indicator = missionProgressIndicator.get())
        if (auto* swell = indicator->GetComponentInChildren<XTweenScale>(true)) {
            swell->ResetToBegin();
            swell->SetEnabled(true);
        }
    // Large sums would be units times the rate; kept in 64 bits until split into pieces.
    const long long wanted = static_cast<long long>(balance) * exchangeRate;
    // The cap of 2^30 keeps both the cast to int and the rounding sum in Payout from overflowing.
    const auto [pieces, perPiece] = Payout(static_cast<int>(std::min<long long>(wanted, 1LL << 30)));
    // Must be set before the credit routines are started, because they take their piece size from
    // it.
    amountToGive = perPiece;
    delay += spacing;
    // A rate of 0 ends here: the units are still taken, nothing is paid out, and the division
    // below is not reached.
    if (pieces < 1) return delay;
    const float outSpacing = kLegSeconds / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        StartRoutine("InstantiateToCurrency", InstantiateToCurrency(delay));
        delay += outSpacing;
    }
    return delay;
}

// The marker is placed before the wait and the launch point is read from it afterwards; without a
// marker the bank's own position serves.
engine::Routine CurrencyExchangeMissionController::InstantiateFromCurrency(float waitTime) {
    if (engine::GameObject* start = starCurrencyUpdatedPosition.get())
        if (engine::GameObject* stars = starsPosition.get()) start->transform().SetPosition(stars->transform().position());
    co_await engine::WaitSeconds{waitTime};
    const int left = SaveSystem::Instance()->AddCurrencyAmount(currencyTypeFrom, -1);
    if (UpdateWorkerUnitsForExchangeEvent) UpdateWorkerUnitsForExchangeEvent->Raise(left, missionID);
    engine::GameObject* start = starCurrencyUpdatedPosition.get();
    const engine::Vector3 from = start ? start->transform().position() : transform().position();
    FlyingCurrency::Launch(currencyExchangeData.rewardGO, from, targetCurrencyFrom);
}

engine::Routine CurrencyExchangeMissionController::InstantiateToCurrency(float waitTime) {
    // Fixed when the exchange starts: a later exchange may set its own piece size meanwhile.
    const int amount = amountToGive;
    co_await engine::WaitSeconds{waitTime};
    // The credit is booked and announced as the object sets off, not when it arrives.
    const int balance = SaveSystem::Instance()->AddCurrencyAmount(currencyTypeTo, amount);
    if (UpdateCurrencyIndicatorEvent) UpdateCurrencyIndicatorEvent->Raise(balance, missionID);
    engine::GameObject* origin = originCurrencyTo.get();
    const engine::Vector3 from = origin ? origin->transform().position() : transform().position();
    FlyingCurrency::Launch(missionRewardsData.rewardGO, from, moneyPosition);
}

}  // namespace outpost
