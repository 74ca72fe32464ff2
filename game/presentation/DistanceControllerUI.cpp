/*
 * Turns distance events into a slider value. One event sets the reference distance, the other is
 * measured against it, and a new reference counts from the next measurement on.
 */
#include "game/presentation/DistanceControllerUI.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using D = DistanceControllerUI;
const auto registration = engine::RegisterComponent<D>("outpost::DistanceControllerUI")
                              .Field("StartingDistanceEvent", &D::StartingDistanceEvent)
                              .Field("CurrentDistanceEvent", &D::CurrentDistanceEvent)
                              .Field("sliderImage", &D::sliderImage)
                              .Field("startingDistance", &D::startingDistance);
}  // namespace

void DistanceControllerUI::Awake() {
    // The handlers capture this, so their subscriptions are kept in a member that OnDestroy
    // clears.
    if (StartingDistanceEvent)
        subscriptions_.push_back(StartingDistanceEvent->Subscribe([this](float d) { startingDistance = d; }));
    if (CurrentDistanceEvent)
        subscriptions_.push_back(CurrentDistanceEvent->Subscribe([this](float d) { CurrentDistanceEventCallback(d); }));
}

void DistanceControllerUI::CurrentDistanceEventCallback(float distance) {
    // Before a starting distance arrives there is no way to measure: the bar stays as it is.
    if (startingDistance == 0) return;
    // Holds the share covered, not a distance: from 20 with 5 left it is 0.75, and at 30, farther
    // than the start, it is -0.5.
    currentDistance = 1 - distance / startingDistance;
    if (engine::Slider* slider = sliderImage.get()) slider->SetValue(currentDistance);
}

}  // namespace outpost
