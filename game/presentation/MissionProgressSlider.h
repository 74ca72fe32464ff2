#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/GameEvents.h"

namespace outpost {

class MissionController;

/// Shows a mission's progress on a slider: listens to the completion-rate channel and keeps
/// the slider at the mission's value out of its maximum; `label`, when set, shows the mission's
/// name, with a mark once it is done, and "Back in m:ss" while a done mission waits to replay.
class MissionProgressSlider : public engine::Component {
public:
    static constexpr const char* kDoneMark = " \u2713";

    engine::Handle<MissionController> mission;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> label;
    IntIntIntEvent* MissionCompletionRateEvent = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    void MissionCompletionRateEventCallback(int id, int value, int maximum);
    void ShowLabel();
    /// What the label reads now: the replay countdown or the name.
    std::string LabelText() const;

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
