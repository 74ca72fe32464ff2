#include "game/buildings/AdController.h"

#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/documents/ComponentRegistration.h"
#include "sdk/host/NymSDK.h"

namespace outpost {
namespace {
using A = AdController;
const auto registration = engine::RegisterComponent<AdController>("outpost::AdController")
                              .Field("BuildingFreeUpgradeEvent", &A::BuildingFreeUpgradeEvent)
                              .Field("BuildingFreeEvent", &A::BuildingFreeEvent)
                              .Field("FreeTroopEvent", &A::FreeTroopEvent)
                              .Field("EmergencyEvacEvent", &A::EmergencyEvacEvent)
                              .Field("adFrequency", &A::adFrequency)
                              .AtLeast(0)
                              .Method("PrepareGraceCounter", &A::PrepareGraceCounter)
                              .Method("WatchInterstitial", &A::WatchInterstitial)
                              .Method("WatchRewardedVideo", &A::WatchRewardedVideo);

constexpr const char* kGraceKey = "InterstitialGraceCounter";
constexpr const char* kInterstitialPlacement = "Interstitial";
constexpr int kFreeVisits = 5;  // the counter must pass this before exits show ads
}  // namespace

void AdController::Awake() { interstitialGraceCounter_ = engine::Preferences::GetInt(kGraceKey, 0); }

void AdController::Start() {
    using Nym::NymSDK;
    subscriptions_.push_back(NymSDK::VideoSuccessEvent.Subscribe([this] { VideoSuccess(); }));
    subscriptions_.push_back(NymSDK::VideoFailEvent.Subscribe([] { engine::Debug::Log("VIDEO FAIL"); }));
    subscriptions_.push_back(NymSDK::VideoCancelEvent.Subscribe([] { engine::Debug::Log("VIDEO CANCEL"); }));
    subscriptions_.push_back(
        NymSDK::InterstitialCloseEvent.Subscribe([] { engine::Debug::Log("INTERSTITIAL CLOSE"); }));
    subscriptions_.push_back(NymSDK::InterstitialFailEvent.Subscribe([] { engine::Debug::Log("INTERSTITIAL Fail"); }));
    if (NymSDK::RemoteConfigFetched()) ComputeReviewMode();
    subscriptions_.push_back(NymSDK::SubscribeRemoteConfigFetched([this] { ComputeReviewMode(); }));
    StartRoutine("AdTimer", AdTimer());
}

engine::Routine AdController::AdTimer() {
    co_await engine::WaitSeconds{adFrequency};
    adTimerReady_ = true;
}

void AdController::PrepareGraceCounter(bool /*grace*/) { setGraceCounter_ = true; }

void AdController::WatchInterstitial() {
    if (engine::Preferences::GetInt("tutorialstage", 0) != 3) return;
    if (interstitialGraceCounter_ > kFreeVisits) {
        TryShowInterstitial();
        return;
    }
    if (!setGraceCounter_) return;
    interstitialGraceCounter_ += 1;
    engine::Preferences::SetInt(kGraceKey, interstitialGraceCounter_);
    setGraceCounter_ = false;
}

void AdController::TryShowInterstitial() {
    if (!adTimerReady_) return;
    engine::Debug::Log("Interstitial is ready?...");
    if (!Nym::NymSDK::IsInterstitialReady(kInterstitialPlacement)) return;
    adTimerReady_ = false;
    Nym::NymSDK::ShowInterstitial(kInterstitialPlacement);
    StartRoutine("AdTimer", AdTimer());
}

bool AdController::IsRewardedReady(RewardedAdPlacement placement) const {
    return Nym::NymSDK::IsRewardedReady(std::string(ToString(placement)));
}

void AdController::WatchRewardedVideo(RewardedAdPlacement placement) {
    placementSelected_ = placement;
    const std::string name(ToString(placement));
    if (Nym::NymSDK::IsRewardedReady(name)) Nym::NymSDK::ShowRewarded(name);
}

void AdController::VideoSuccess() {
    engine::Debug::Log("VIDEO SUCCESS");
    switch (placementSelected_) {
        case RewardedAdPlacement::BuildingFreeUpgrade:
            if (BuildingFreeUpgradeEvent) BuildingFreeUpgradeEvent->Raise(UpgradeBuildingSelected);
            break;
        case RewardedAdPlacement::BuildingFree:
            if (BuildingFreeEvent) BuildingFreeEvent->Raise(PurchaseBuildingSelected);
            break;
        case RewardedAdPlacement::FreeTroop:
            if (FreeTroopEvent) FreeTroopEvent->Raise(static_cast<int>(TroopPurchasedType));
            break;
        case RewardedAdPlacement::EmergencyEvac:
            if (EmergencyEvacEvent) EmergencyEvacEvent->Raise();
            break;
    }
}

void AdController::ComputeReviewMode() {
    reviewMode_ = engine::Application::version() == Nym::NymSDK::GetRemoteParameter("review_mode");
}

}  // namespace outpost
