/*
 * Moves currency from the saved balance into a purchase mission in timed steps and completes the
 * mission once the price is covered. EnableMissionEventCallback opens it, MissionInProgress
 * repeats PayStep with a wait after each step, and FinishMission stores the result and schedules
 * DisableTimed. CompleteAndDisableMission joins that path without the remaining payments.
 * CurrencyContainer keeps the paid amount between visits, and missionEnabled is cleared before
 * FinishMission on both routes.
 */
#include "game/missions/PurchaseMissionController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/Collider.h"
#include "game/missions/MissionObjectController.h"
#include "game/presentation/XTweenAlpha.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using P = PurchaseMissionController;
const auto registration = engine::RegisterComponent<P>("outpost::PurchaseMissionController")
                              .Base<MissionController>()
                              .Field("currencyType", &P::currencyType)
                              .Field("drainRate", &P::drainRate).AtLeast(0)
                              .Field("purchaseCost", &P::purchaseCost).AtLeast(0)
                              .Field("UpdatePurchaseCurrencyEvent", &P::UpdatePurchaseCurrencyEvent)
                              .Field("UpdateCurrencyIndicatorEvent", &P::UpdateCurrencyIndicatorEvent)
                              .Field("purchaseDuration", &P::purchaseDuration).AtLeast(0)
                              .Field("rewardTarget", &P::rewardTarget)
                              .Field("ShowPurchaseAdEvent", &P::ShowPurchaseAdEvent)
                              .Field("HidePurchaseAdEvent", &P::HidePurchaseAdEvent)
                              .Method("CompleteAndDisableMission", &P::CompleteAndDisableMission);
}  // namespace

// For a remaining amount of at least 1 the step never exceeds it, so payments land exactly on the
// price. The limits are strict: 120 left is paid as 100, then 10, then ten steps of 1.
int PurchaseMissionController::PaymentStep(int remaining) {
    if (remaining > 100) return 100;
    if (remaining > 10) return 10;
    return 1;
}

void PurchaseMissionController::RaisePurchaseCurrency(int paid) const {
    if (UpdatePurchaseCurrencyEvent) UpdatePurchaseCurrencyEvent->Raise(missionID, paid, purchaseCost);
}

void PurchaseMissionController::Start() {
    MissionController::Start();
    // A mission already enabled at start takes the same path as one enabled by the event, so its
    // indicator and paid amount are set up here too.
    if (missionEnabled) EnableMissionEventCallback(missionID);
}

void PurchaseMissionController::EnableMissionEventCallback(int item) {
    if (item != missionID) return;
    if (auto* tween = IndicatorTween()) {
        tween->SetEnabled(true);
        tween->PlayReverse();
    }
    missionEnabled = true;
    RaisePurchaseCurrency(CurrencyContainer);
}

engine::Routine PurchaseMissionController::MissionInProgress() {
    engine::Debug::Log("Entered: " + (Player ? Player->name() : std::string()));
    // The wait is fixed once per run from what is still owed; the added 1 keeps the divisor from
    // being zero when everything is paid. With 3 seconds and 50 owed it is 3 / 51, about 0.06
    // seconds, and the 14 steps (four of 10, ten of 1) take about 0.8 seconds.
    drainRate = purchaseDuration / static_cast<float>(purchaseCost - CurrencyContainer + 1);
    for (;;) {
        if (PayStep()) {
            co_await engine::WaitSeconds{drainRate};
            continue;
        }
        // The wait also follows the last payment, so leaving in that gap stops the routine before
        // completion. The next run finds nothing to pay and completes the mission at once.
        if (CurrencyContainer == purchaseCost) {
            if (missionEnabled) {
                missionEnabled = false;
                RaisePurchaseCurrency(purchaseCost);
                FinishMission();
            }
        } else if (missionEnabled && ShowPurchaseAdEvent) {
            ShowPurchaseAdEvent->Raise(gameObject());
        }
        co_return;
    }
}

bool PurchaseMissionController::PayStep() {
    // Found at every step: the save system may have been replaced while the routine waited.
    SaveSystem& save = *SaveSystem::Instance();
    if (save.GetCurrencyAmount(currencyType) < 1 || CurrencyContainer >= purchaseCost) return false;
    // Money charged is stored with the mission that took it, in one commit.
    engine::Preferences::Batch batch("purchase " + std::to_string(missionID) + " paid in");
    int step = PaymentStep(purchaseCost - CurrencyContainer);
    CurrencyContainer += step;
    RaisePurchaseCurrency(CurrencyContainer);
    save.AddCurrencyAmount(currencyType, -step);
    // Comes after CurrencyContainer has grown, so the mission handed to the save system already
    // includes this step.
    save.UpdateMissionStatus(*this);
    if (UpdateCurrencyIndicatorEvent) UpdateCurrencyIndicatorEvent->Raise(0, missionID);
    return true;
}

void PurchaseMissionController::FinishMission() {
    engine::Preferences::Batch batch("purchase " + std::to_string(missionID) + " completed");
    SaveSystem::Instance()->UpdateMissionStatus(*this);
    CalculateMissionRewards();
    // FinishMission can be running inside MissionInProgress, which DisableTimed stops through
    // MissionExited; the delay lets that routine return first.
    StartRoutine("DisableTimed", DisableAfter(0.4f));
}

engine::Routine PurchaseMissionController::DisableAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    DisableTimed();
}

void PurchaseMissionController::DisableTimed() {
    // The zone's trigger goes quiet: what was bought is no place to work.
    if (engine::GameObject* zone = missionZoneObject.get())
        if (auto* trigger = zone->GetComponentInChildren<engine::Collider>()) trigger->SetEnabled(false);
    MissionExited();
    RunZoneAction();
}

void PurchaseMissionController::MissionEntered() {
    // One visit raises the event once; MissionExited clears alreadyEntered for the next.
    if (!missionEnabled || missionCompletion >= missionFinalValue || alreadyEntered) return;
    alreadyEntered = true;
    if (MissionEnteredIDEvent) MissionEnteredIDEvent->Raise(missionType, missionID, missionZoneObject);
}

void PurchaseMissionController::MissionExited() {
    // Moved out without touching the stick (a respawn, a teleport): nobody pays from outside.
    StopRoutine("MissionInProgress");
    MissionController::MissionExited();
    alreadyEntered = false;
    SaveSystem::Instance()->UpdateMissionStatus(*this);
    if (HidePurchaseAdEvent) HidePurchaseAdEvent->Raise(gameObject());
}

void PurchaseMissionController::CompleteAndDisableMission() {
    // With this flag cleared and the container full, a payment routine that is still waiting ends
    // without a second FinishMission.
    missionEnabled = false;
    CurrencyContainer = purchaseCost;
    FinishMission();
}

}  // namespace outpost
