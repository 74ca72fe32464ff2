#include "game/presentation/MissionProgressSlider.h"

#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<MissionProgressSlider>("outpost::MissionProgressSlider")
                              .Field("mission", &MissionProgressSlider::mission)
                              .Field("slider", &MissionProgressSlider::slider)
                              .Field("label", &MissionProgressSlider::label)
                              .Field("MissionCompletionRateEvent", &MissionProgressSlider::MissionCompletionRateEvent);
}  // namespace

void MissionProgressSlider::Awake() {
    if (!MissionCompletionRateEvent) return;
    subscriptions_.push_back(MissionCompletionRateEvent->Subscribe(
        [this](int id, int value, int maximum) { MissionCompletionRateEventCallback(id, value, maximum); }));
}

// The name is the mission object's, which a template instance only gets once it is placed.
void MissionProgressSlider::Start() { ShowName(); }

void MissionProgressSlider::ShowName() {
    MissionController* watched = mission.get();
    engine::Text* text = label.get();
    if (!watched || !text) return;
    // A done mission carries a mark beside its name, so a full bar does not read as "working".
    const bool done = !watched->MissionEnabled() && watched->MissionCompletion() >= watched->MissionFinalValue();
    text->text = watched->gameObject().name() + (done ? kDoneMark : "");
}

void MissionProgressSlider::MissionCompletionRateEventCallback(int id, int value, int maximum) {
    MissionController* watched = mission.get();
    engine::Slider* bar = slider.get();
    if (!watched || !bar || watched->MissionID() != id) return;
    bar->minValue = 0;
    bar->maxValue = static_cast<float>(maximum);
    bar->SetValue(static_cast<float>(value));
    ShowName();
}

}  // namespace outpost
