#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/buildings/RewardedAdPlacement.h"

namespace engine {
class Text;
}

namespace outpost {

/// The label of an ad badge: says, while shown, whether a rewarded ad for its placement is ready.
class RewardedAdBadge : public engine::Component {
public:
    RewardedAdPlacement placement = RewardedAdPlacement::BuildingFreeUpgrade;
    engine::Handle<engine::Text> label;
    std::string readyText = "Watch ad";
    std::string notReadyText = "Ad not ready";

    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace outpost
