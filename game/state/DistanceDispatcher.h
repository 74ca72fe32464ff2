#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// Publishes the distance between two objects: once at start, then every `updateFrequency` s.
class DistanceDispatcher : public engine::Component {
public:
    engine::GameObject* baseObject = nullptr;
    engine::GameObject* targetObject = nullptr;
    FloatEvent* StartingDistanceEvent = nullptr;
    FloatEvent* CurrentDistanceEvent = nullptr;
    float currentDistance = 0;
    float updateFrequency = 0.1f;

    void Start() override;

private:
    float Measure() const;
    engine::Routine UpdateDistance();
};

}  // namespace outpost
