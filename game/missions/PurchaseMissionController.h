#pragma once

#include "game/missions/MissionController.h"
#include "game/state/CurrencyTypes.h"

namespace outpost {

/// A zone in front of something to buy: money drains from the balance into the mission in steps
/// of 100, 10 or 1 until the price is paid. Paid-in money stays with the mission.
class PurchaseMissionController : public MissionController {
public:
    CurrencyTypes currencyType = CurrencyTypes::MONEY;
    float drainRate = 0.5f;
    int purchaseCost = 0;
    IntIntIntEvent* UpdatePurchaseCurrencyEvent = nullptr;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;
    float purchaseDuration = 3.0f;
    engine::Handle<MissionController> rewardTarget;
    SceneObjectEvent* ShowPurchaseAdEvent = nullptr;
    SceneObjectEvent* HidePurchaseAdEvent = nullptr;
    int CurrencyContainer = 0;
    bool alreadyEntered = false;

    int PurchaseCost() const { return purchaseCost; }
    /// Null once the target is destroyed.
    MissionController* RewardTarget() const { return rewardTarget.get(); }

    void Start() override;
    void EnableMissionEventCallback(int item) override;
    engine::Routine MissionInProgress() override;
    void FinishMission() override;
    void MissionEntered() override;
    void MissionExited() override;

    /// Completes the purchase without charging the rest (the rewarded ad for it succeeded).
    void CompleteAndDisableMission();
    void DisableTimed();

    /// The payment step for what is left to pay.
    static int PaymentStep(int remaining);

private:
    engine::Routine DisableAfter(float seconds);
    /// Moves one step of money into the mission and stores both sides of it, when there is money
    /// and something left to pay; false otherwise.
    bool PayStep();
    void RaisePurchaseCurrency(int paid) const;
};

}  // namespace outpost
