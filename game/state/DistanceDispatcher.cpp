#include "game/state/DistanceDispatcher.h"

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"

namespace outpost {

float DistanceDispatcher::Measure() const {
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
        co_await engine::WaitSeconds{updateFrequency};
        currentDistance = Measure();
        if (CurrentDistanceEvent) CurrentDistanceEvent->Raise(currentDistance);
    }
}

}  // namespace outpost
