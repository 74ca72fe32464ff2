/*
 * Turns mission progress events into the fill of an image. Awake subscribes to the event, and a
 * report whose id matches sliderID sets the fill from that report alone, so nothing is accumulated
 * between calls.
 */
#include "game/presentation/SliderController.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using S = SliderController;
const auto registration = engine::RegisterComponent<S>("outpost::SliderController")
                              .Field("slider", &S::slider)
                              .Field("sliderID", &S::sliderID)
                              .Field("MissionCompletionRateEvent", &S::MissionCompletionRateEvent)
                              .Field("reversed", &S::reversed);
}  // namespace

void SliderController::Awake() {
    if (!MissionCompletionRateEvent) return;
    subscriptions_.push_back(MissionCompletionRateEvent->Subscribe(
        [this](int id, int value, int maximum) { MissionCompletionRateEventCallback(id, value, maximum); }));
}

void SliderController::MissionCompletionRateEventCallback(int missionID, int value, int maximum) {
    // Compared at each report, so an id set after Awake applies from the next one.
    if (missionID != sliderID) return;
    engine::Image* image = slider.get();
    if (!image) return;
    // A zero maximum is a mission that completes at once: it counts as done.
    const float done = maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 1.0f;
    // With 3 of 4 reported, done is 0.75: the fill is 0.25, or 0.75 when reversed.
    image->fillAmount = reversed ? done : 1 - done;
}

}  // namespace outpost
