#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "game/buildings/RewardedAdPlacement.h"
#include "game/squad/PlayerAIType.h"
#include "game/state/GameEvents.h"
#include "game/state/SceneSingleton.h"

namespace engine {
class GameObject;
}

namespace outpost {

/// The game's one contact with the SDK's ads: paces interstitials (after the tutorial, after six
/// counted visits, at most one per `adFrequency`), starts rewarded videos for the four
/// placements and grants the last requested one when a video succeeds.
class AdController : public SceneSingleton<AdController> {
public:
    /// Marks the start of a visit to a place whose exit is an interstitial opportunity.
    void PrepareGraceCounter(bool grace);
    /// An opportunity for an interstitial; dropped, not queued, when the interval has not passed.
    void WatchInterstitial();
    bool IsRewardedReady(RewardedAdPlacement placement) const;
    /// Shows a video for `placement` if one is ready; store the reward's target first.
    void WatchRewardedVideo(RewardedAdPlacement placement);

    engine::Handle<engine::GameObject> UpgradeBuildingSelected;   // building waiting for a free upgrade
    engine::Handle<engine::GameObject> PurchaseBuildingSelected;  // purchase mission waiting to be granted
    PlayerAIType TroopPurchasedType{};                           // pending free troop

    SceneObjectEvent* BuildingFreeUpgradeEvent = nullptr;
    SceneObjectEvent* BuildingFreeEvent = nullptr;
    IntEvent* FreeTroopEvent = nullptr;
    VoidEvent* EmergencyEvacEvent = nullptr;
    float adFrequency = 40;

    /// The application's version equals the remote "review_mode" value.
    bool ReviewMode() const { return reviewMode_; }
    RewardedAdPlacement PlacementSelected() const { return placementSelected_; }
    int InterstitialGraceCounter() const { return interstitialGraceCounter_; }
    bool AdTimerReady() const { return adTimerReady_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    engine::Routine AdTimer();
    void TryShowInterstitial();
    void VideoSuccess();
    void ComputeReviewMode();

    bool adTimerReady_ = false;
    bool reviewMode_ = false;
    bool setGraceCounter_ = false;
    int interstitialGraceCounter_ = 0;
    RewardedAdPlacement placementSelected_{};
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
