/*
 * Adds a destination, a top speed and arrival to the crowd agent. SetDestination requests a path,
 * and after each step AfterStep compares the distance left with the stopping distance and halts
 * the agent once it is close enough. destinationSet_ stays true after the first success, so
 * destination() still answers after arrival or ResetPath.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/NavAgentFields.h"

namespace engine {
namespace {
const auto registration = AgentFields(RegisterComponent<NavMeshAgent>("engine::NavMeshAgent"))
                              .Field("speed", &NavMeshAgent::speed).AtLeast(0)
                              .Field("stoppingDistance", &NavMeshAgent::stoppingDistance).AtLeast(0)
                              .Method("ResetPath", &NavMeshAgent::ResetPath);

// The crowd slows down toward the end of a path and would only creep up on it.
constexpr float kArrivalTolerance = 0.05f;
}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (RequestPath(target)) {
        destinationSet_ = true;
        return true;
    }
    Debug::LogWarning("NavMeshAgent on '" + gameObject().name() +
                          "': no destination set, the agent is not on a navigation mesh or none is near the target",
                      this);
    return false;
}

Vector3 NavMeshAgent::destination() const { return destinationSet_ ? pathTarget() : position(); }

Vector3 NavMeshAgent::position() const { return transform().position(); }

bool NavMeshAgent::hasPath() const { return pathState() == PathState::Following; }

bool NavMeshAgent::pathPending() const { return pathState() == PathState::Pending; }

float NavMeshAgent::remainingDistance() const {
    // With no path left, as after arrival, the straight line to the last destination is reported
    // instead of infinity.
    if (pathState() == PathState::None && destinationSet_) return Vector3::Distance(position(), destination());
    return RemainingDistance();
}

void NavMeshAgent::ResetPath() { Halt(); }

void NavMeshAgent::AfterStep() {
    if (pathState() != PathState::Following) return;
    float remaining = RemainingDistance();
    // An unknown distance is infinity and so never counts as arrival. With a stopping distance of
    // 0, arrival begins at 0.05; with 1, it begins at 1 and the warp below is skipped.
    if (remaining > std::max(stoppingDistance, kArrivalTolerance)) return;
    // Read before Halt, which drops the path this target belongs to.
    Vector3 target = pathTarget();
    Halt();
    // Within the tolerance the agent is put on its target, so a zero stopping distance arrives.
    if (remaining > stoppingDistance) Warp(target);
}

}  // namespace engine
