#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"
#include "game/state/CurrencyTypes.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// A HUD balance: shows the saved amount of its currency when it first runs and again on every
/// pair of the currency channel, whatever the pair says.
class CurrencyUIController : public engine::Component {
public:
    CurrencyTypes type = CurrencyTypes::MONEY;
    engine::Handle<engine::Text> textLabel;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;

    void Awake() override;
    void Start() override { UpdateText(); }
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void UpdateText();

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
