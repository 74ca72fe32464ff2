#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace outpost {

/// A roaming walker: after a random wait it walks toward a random waypoint (or a random spot
/// around itself) for a random roam time, then picks again, reached or not; its animator's
/// "IsRunning" follows the agent's speed.
class AIController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    /// The navigation-mesh agent on this object; taken from the object when the scene leaves it unset.
    engine::Handle<engine::NavMeshAgent> agent;
    float MinRoamTime = 2;
    float MaxRoamTime = 5;
    float MinWaitTime = 0;
    float MaxWaitTime = 0;
    float walkRadius = 0;
    std::vector<engine::Handle<engine::GameObject>> targetWaypoints;

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Runs for the component's lifetime; one destination per wait plus roam time.
    virtual engine::Routine Roaming();

private:
    engine::Vector3 PickGoal() const;
    void WalkToward(engine::Vector3 goal);
};

}  // namespace outpost
