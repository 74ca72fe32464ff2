#include "game/presentation/MissionProgressSlider.h"
#include "engine/documents/ComponentRegistration.h"

#include "game/missions/MissionController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<MissionProgressSlider>("outpost::MissionProgressSlider")
                              .Field("mission", &MissionProgressSlider::mission)
                              .Field("slider", &MissionProgressSlider::slider)
                              .Field("MissionCompletionRateEvent", &MissionProgressSlider::MissionCompletionRateEvent);
}  // namespace


void MissionProgressSlider::Awake() {
    if (!MissionCompletionRateEvent) return;
    subscriptions_.push_back(MissionCompletionRateEvent->Subscribe(
        [this](int id, int value, int maximum) { MissionCompletionRateEventCallback(id, value, maximum); }));
}

void MissionProgressSlider::MissionCompletionRateEventCallback(int id, int value, int maximum) {
    MissionController* watched = mission.get();
    engine::Slider* bar = slider.get();
    if (!watched || !bar || watched->MissionID() != id) return;
    bar->minValue = 0;
    bar->maxValue = static_cast<float>(maximum);
    bar->SetValue(static_cast<float>(value));
}

}  // namespace outpost
