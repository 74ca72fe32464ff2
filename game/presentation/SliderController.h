#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Image.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// A filled image that shows the progress of the mission (or enemy) whose id it carries:
/// empties as the value grows, or fills with `reversed`. Other ids are ignored.
class SliderController : public engine::Component {
public:
    engine::Handle<engine::Image> slider;
    int sliderID = 0;
    IntIntIntEvent* MissionCompletionRateEvent = nullptr;
    bool reversed = false;

    int SliderID() const { return sliderID; }
    void SetSliderID(int id) { sliderID = id; }

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void MissionCompletionRateEventCallback(int missionID, int value, int maximum);

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
