#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "game/state/GameEvents.h"

namespace outpost {

class PurchaseMissionController;

/// The offer to finish a purchase mission for a rewarded ad once its money ran out.
class BuildingPurchaseAdController : public engine::Component {
public:
    engine::Handle<PurchaseMissionController> purchaseMissionSelected;
    SceneObjectEvent* ShowPurchaseBuildingAdEvent = nullptr;
    SceneObjectEvent* HidePurchaseBuildingAdEvent = nullptr;
    SceneObjectEvent* BuildingFreeEvent = nullptr;
    engine::Handle<engine::GameObject> purchaseBuildingUI;
    engine::Handle<engine::GameObject> buildingToPurchaseObject;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }
    void PurchaseBuildingWithAD();
    void CloseUI();
    void ShowPurchaseBuildingAdEventCallback(engine::Handle<engine::GameObject> mission);
    void BuildingFreeEventCallback(engine::Handle<engine::GameObject> item);

private:
    void ShowOffer(bool show) const;

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
