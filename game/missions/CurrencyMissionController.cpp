/*
 * Moves coins with two opposing routines: RefillCurrency tops the pile up, and MissionInProgress
 * drains it into the player's saved balance. MissionEntered stops the refill; MissionExited stops
 * the drain and starts the refill again, with `alreadyReplenishing` keeping repeated exits from
 * starting further loops. Both routines report each change of the pile through RaiseCount.
 */
#include "game/missions/CurrencyMissionController.h"

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/CurrencyIndicatorController.h"
#include "game/missions/FlyingCurrency.h"
#include "game/presentation/XTweenAlpha.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using C = CurrencyMissionController;
const auto registration = engine::RegisterComponent<C>("outpost::CurrencyMissionController")
                              .Base<MissionController>()
                              .Field("currencyType", &C::currencyType)
                              .Field("drainRate", &C::drainRate).AtLeast(0)
                              .Field("replenishRate", &C::replenishRate).AtLeast(0)
                              .Field("currencyContainer", &C::currencyContainer).AtLeast(0)
                              .Field("maxCurrencyContainer", &C::maxCurrencyContainer).AtLeast(0)
                              .Field("UpdateCurrencyIndicatorEvent", &C::UpdateCurrencyIndicatorEvent);
}  // namespace

void CurrencyMissionController::RaiseCount() const {
    if (UpdateCurrencyIndicatorEvent) UpdateCurrencyIndicatorEvent->Raise(currencyContainer, missionID);
}

// An event for another mission's id is ignored. The pile begins to fill from here on, and
// MissionEntered has no effect until `missionEnabled` is set below.
void CurrencyMissionController::EnableMissionEventCallback(int item) {
    if (item != missionID) return;
    if (auto* counter = gameObject().GetComponentInChildren<CurrencyIndicatorController>(true)) counter->IndicatorID(missionID);
    StartRoutine("RefillCurrency", RefillCurrency());
    if (auto* tween = IndicatorTween()) {
        tween->SetEnabled(true);
        tween->PlayReverse();
    }
    missionEnabled = true;
}

void CurrencyMissionController::MissionEntered() {
    if (!missionEnabled) return;
    if (MissionEnteredIDEvent) MissionEnteredIDEvent->Raise(missionType, missionID, missionZoneObject);
    // Cleared so that the next MissionExited starts the refill again.
    alreadyReplenishing = false;
    StopRoutine("RefillCurrency");
}

void CurrencyMissionController::MissionExited() {
    // Moved out without touching the stick (a respawn, a teleport): nobody collects from outside.
    StopRoutine("MissionInProgress");
    MissionController::MissionExited();
    if (alreadyReplenishing) return;
    alreadyReplenishing = true;
    StartRoutine("RefillCurrency", RefillCurrency());
}

engine::Routine CurrencyMissionController::RefillCurrency() {
    for (;;) {
        // A full pile does not end the loop: it checks again after each interval and resumes once
        // the count is below capacity. The first coin comes without a wait.
        if (currencyContainer < maxCurrencyContainer) {
            currencyContainer += 1;
            RaiseCount();
        }
        co_await engine::WaitSeconds{replenishRate};
    }
}

// Each coin is taken, announced and credited before the wait, so stopping the routine there loses
// none. With 3 coins and a `drainRate` of 0.5, they leave at 0, 0.5 and 1.0 s.
engine::Routine CurrencyMissionController::MissionInProgress() {
    while (currencyContainer > 0) {
        currencyContainer -= 1;
        RaiseCount();
        SaveSystem::Instance()->AddCurrencyAmount(currencyType, 1);
        InstantiateCurrency();
        co_await engine::WaitSeconds{drainRate};
    }
}

void CurrencyMissionController::InstantiateCurrency() {
    // Scatters the starting points up to half a unit around the pile, so that successive coins do
    // not leave from one spot.
    const engine::Vector3 position = transform().position() + engine::Random::insideUnitSphere() * 0.5f;
    FlyingCurrency::Launch(missionRewardsData.rewardGO, position, Player);
}

}  // namespace outpost
