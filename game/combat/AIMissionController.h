#pragma once

#include <string>

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace outpost {

/// A mission walker: idles, is made surprised and then sent running to its waypoint by mission
/// events, and turns angry and runs its stop calls once it has arrived.
class AIMissionController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    /// The navigation-mesh agent on this object; taken from the object when the scene leaves it unset.
    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::GameObject> targetWaypoint;
    std::string idleAnimation;
    std::string surprisedAnimation;
    std::string angryAnimation;
    engine::Callbacks executeOnStop;

    void Awake() override;
    void Start() override;

    void SurprisedAnimation();
    /// Sends the walker to `targetWaypoint` and checks for arrival now and every 0.1 s after.
    void MoveToTarget();
    /// Within stopping distance of the destination, and either without a path or standing still.
    bool HasArrived() const;
    void TargetReached();

    virtual engine::Routine ArrivalCheck();

private:
    void SetFlag(const std::string& name, bool value) const;
};

}  // namespace outpost
