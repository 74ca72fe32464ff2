#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// The counter over a currency pile: shows, with at least two digits, the value of every pair
/// meant for its id.
class CurrencyIndicatorController : public engine::Component {
public:
    engine::Handle<engine::Text> textLabel;
    /// Set by the indicator's mission to its mission id.
    int indicatorID = 0;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;

    int IndicatorID() const { return indicatorID; }
    void IndicatorID(int id) { indicatorID = id; }

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void UpdateCurrencyIndicatorEventCallback(int value, int id);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
