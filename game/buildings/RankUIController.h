#pragma once

#include <string>
#include <vector>

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// The HUD's rank: the current rank's name and a bar filled with the worker units earned since
/// that rank out of what the next one needs.
class RankUIController : public engine::Component {
public:
    engine::Handle<engine::Image> slider;
    engine::Handle<engine::Text> rankLabel;
    StringEvent* PlayerRankUpdatedEvent = nullptr;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;
    /// Runs once per rank-up, before the new name shows.
    engine::Callbacks invokeOnRankUp;

    /// The bar's last figures: earned since the current rank, and needed for the next.
    int maxValue = 0;
    int currentValue = 0;

    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void PlayerRankUpdatedEventCallback(const std::string& rankName);
    void Refresh();
    void UpdateBar();

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
