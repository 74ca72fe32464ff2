#include "game/buildings/BuildingPurchaseAdController.h"

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/missions/PurchaseMissionController.h"

namespace outpost {
namespace {
using B = BuildingPurchaseAdController;
const auto registration = engine::RegisterComponent<B>("outpost::BuildingPurchaseAdController")
                              .Field("ShowPurchaseBuildingAdEvent", &B::ShowPurchaseBuildingAdEvent)
                              .Field("HidePurchaseBuildingAdEvent", &B::HidePurchaseBuildingAdEvent)
                              .Field("BuildingFreeEvent", &B::BuildingFreeEvent)
                              .Field("purchaseBuildingUI", &B::purchaseBuildingUI)
                              .Method("PurchaseBuildingWithAD", &B::PurchaseBuildingWithAD)
                              .Method("CloseUI", &B::CloseUI);
}  // namespace

void BuildingPurchaseAdController::Awake() {
    if (ShowPurchaseBuildingAdEvent)
        subscriptions_.push_back(ShowPurchaseBuildingAdEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> mission) { ShowPurchaseBuildingAdEventCallback(mission); }));
    if (HidePurchaseBuildingAdEvent)
        subscriptions_.push_back(
            HidePurchaseBuildingAdEvent->Subscribe([this](engine::Handle<engine::GameObject>) { ShowOffer(false); }));
    if (BuildingFreeEvent)
        subscriptions_.push_back(BuildingFreeEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> item) { BuildingFreeEventCallback(item); }));
}

void BuildingPurchaseAdController::ShowOffer(bool show) const {
    if (purchaseBuildingUI) purchaseBuildingUI->SetActive(show);
}

void BuildingPurchaseAdController::ShowPurchaseBuildingAdEventCallback(engine::Handle<engine::GameObject> mission) {
    buildingToPurchaseObject = mission;
    purchaseMissionSelected = mission ? mission->GetComponent<PurchaseMissionController>() : nullptr;
    ShowOffer(true);
}

void BuildingPurchaseAdController::PurchaseBuildingWithAD() {
    AdController& ads = *AdController::Instance();
    ads.PurchaseBuildingSelected = buildingToPurchaseObject;
    ads.WatchRewardedVideo(RewardedAdPlacement::BuildingFree);
}

void BuildingPurchaseAdController::CloseUI() { ShowOffer(false); }

void BuildingPurchaseAdController::BuildingFreeEventCallback(engine::Handle<engine::GameObject> item) {
    if (!item || item != buildingToPurchaseObject) return;
    if (purchaseMissionSelected) purchaseMissionSelected->CompleteAndDisableMission();
}

}  // namespace outpost
