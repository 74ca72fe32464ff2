#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// The counter over a purchase zone: shows what is still to pay of its mission's price.
class PurchaseIndicatorController : public engine::Component {
public:
    engine::Handle<engine::Text> textLabel;
    /// Set by the indicator's mission to its mission id.
    int indicatorID = 0;
    /// (mission id, paid-in amount, price)
    IntIntIntEvent* UpdatePurchaseCurrencyEvent = nullptr;

    int IndicatorID() const { return indicatorID; }
    void IndicatorID(int id) { indicatorID = id; }

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void UpdatePurchaseCurrencyEventCallback(int id, int value, int price);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
