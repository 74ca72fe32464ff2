#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// Publishes the distance between two objects: once at start, then every `updateFrequency` s
/// for as long as it is enabled. A destroyed object counts as distance 0.
class DistanceDispatcher : public engine::Component {
public:
    engine::Handle<engine::GameObject> baseObject;
    engine::Handle<engine::GameObject> targetObject;
    FloatEvent* StartingDistanceEvent = nullptr;
    FloatEvent* CurrentDistanceEvent = nullptr;
    float currentDistance = 0;
    float updateFrequency = 0.1f;

    void Start() override;
    void OnEnable() override;

private:
    float Measure() const;
    engine::Routine UpdateDistance();

    bool started_ = false;
};

}  // namespace outpost
