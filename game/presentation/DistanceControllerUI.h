#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Slider.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// A bar that fills as the distance to a goal shrinks: 0 at the starting distance, 1 there.
class DistanceControllerUI : public engine::Component {
public:
    FloatEvent* StartingDistanceEvent = nullptr;
    FloatEvent* CurrentDistanceEvent = nullptr;
    engine::Handle<engine::Slider> sliderImage;
    float startingDistance = 0;
    float currentDistance = 0;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void CurrentDistanceEventCallback(float distance);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
