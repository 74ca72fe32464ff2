#include "game/presentation/MissionProgressSlider.h"

#include <cmath>
#include <cstdio>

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
    // The lambda captures this, so the subscription must not outlive the component; OnDestroy
    // clears the list.
    subscriptions_.push_back(MissionCompletionRateEvent->Subscribe(
        [this](int id, int value, int maximum) { MissionCompletionRateEventCallback(id, value, maximum); }));
}

// The name is the mission object's, which a template instance only gets once it is placed.
void MissionProgressSlider::Start() { ShowLabel(); }

// The replay countdown follows game time; the text is only set when what it reads changes.
void MissionProgressSlider::Update() { ShowLabel(); }

void MissionProgressSlider::ShowLabel() {
    engine::Text* text = label.get();
    if (!text || !mission.get()) return;
    std::string shown = LabelText();
    if (text->text != shown) text->text = std::move(shown);
}

std::string MissionProgressSlider::LabelText() const {
    const MissionController& watched = *mission.get();
    if (const double left = watched.ReplaySecondsLeft(); left > 0) {
        // Rounded up: the label reads 0:00 only when the mission opens.
        const long seconds = static_cast<long>(std::ceil(left - 1e-6));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "Back in %ld:%02ld", seconds / 60, seconds % 60);
        return buffer;
    }
    // A done mission carries a mark beside its name, so a full bar does not read as "working".
    const bool done = !watched.MissionEnabled() && watched.MissionCompletion() >= watched.MissionFinalValue();
    return watched.gameObject().name() + (done ? kDoneMark : "");
}

void MissionProgressSlider::MissionCompletionRateEventCallback(int id, int value, int maximum) {
    MissionController* watched = mission.get();
    engine::Slider* bar = slider.get();
    if (!watched || !bar || watched->MissionID() != id) return;
    bar->minValue = 0;
    bar->maxValue = static_cast<float>(maximum);
    bar->SetValue(static_cast<float>(value));
    ShowLabel();
}

}  // namespace outpost
