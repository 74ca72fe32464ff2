/*
 * Measures the distance between two objects and raises it on event channels, once from Start and
 * then from a repeating routine. OnEnable resumes that routine, while started_ keeps it from
 * running before Start has published the first value.
 */
#include "game/state/DistanceDispatcher.h"

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using D = DistanceDispatcher;
// Each update re-arms a timed wait: a zero interval would never let the frame end.
const auto registration = engine::RegisterComponent<D>("outpost::DistanceDispatcher")
                              .Field("baseObject", &D::baseObject)
                              .Field("targetObject", &D::targetObject)
                              .Field("StartingDistanceEvent", &D::StartingDistanceEvent)
                              .Field("CurrentDistanceEvent", &D::CurrentDistanceEvent)
                              .Field("updateFrequency", &D::updateFrequency).Range(0.001, 3600);
}  // namespace

float DistanceDispatcher::Measure() const {
    // A missing object yields 0, so listeners cannot tell it from two objects at the same
    // position.
    if (!baseObject || !targetObject) return 0;
    return engine::Vector3::Distance(baseObject->transform().position(), targetObject->transform().position());
}

void DistanceDispatcher::Start() {
    currentDistance = Measure();
    if (StartingDistanceEvent) StartingDistanceEvent->Raise(currentDistance);
    started_ = true;
    StartRoutine("UpdateDistance", UpdateDistance());
}

void DistanceDispatcher::OnEnable() {
    // Disabling stops the updates; they carry on when it is enabled again.
    if (started_ && !IsRoutineRunning("UpdateDistance")) StartRoutine("UpdateDistance", UpdateDistance());
}

engine::Routine DistanceDispatcher::UpdateDistance() {
    for (;;) {
        // Waiting first avoids repeating the value Start has just raised; with the default
        // frequency the next one follows about 0.1 s later.
        co_await engine::WaitSeconds{updateFrequency};
        currentDistance = Measure();
        if (CurrentDistanceEvent) CurrentDistanceEvent->Raise(currentDistance);
    }
}

}  // namespace outpost
