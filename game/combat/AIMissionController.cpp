/*
 * Walks a mission character through idle, surprised, running and angry by switching animator
 * flags. Mission calls drive the first steps: `SurprisedAnimation` clears the idle flag and
 * `MoveToTarget` clears only the surprised one, so they are meant to run in that order.
 * `MoveToTarget` then starts a polling routine, which ends in `TargetReached`.
 */
#include "game/combat/AIMissionController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/NavMeshAgent.h"

namespace outpost {
namespace {
using M = AIMissionController;
const auto registration = engine::RegisterComponent<M>("outpost::AIMissionController")
                              .Field("animator", &M::animator)
                              .Field("agent", &M::agent)
                              .Field("targetWaypoint", &M::targetWaypoint)
                              .Field("idleAnimation", &M::idleAnimation)
                              .Field("surprisedAnimation", &M::surprisedAnimation)
                              .Field("angryAnimation", &M::angryAnimation)
                              .Field("executeOnStop", &M::executeOnStop)
                              .Method("SurprisedAnimation", &M::SurprisedAnimation)
                              .Method("MoveToTarget", &M::MoveToTarget);

constexpr float kArrivalCheckSeconds = 0.1f;
}  // namespace

void AIMissionController::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
}

void AIMissionController::Start() { SetFlag(idleAnimation, true); }

void AIMissionController::SurprisedAnimation() {
    SetFlag(idleAnimation, false);
    SetFlag(surprisedAnimation, true);
}

void AIMissionController::MoveToTarget() {
    SetFlag(surprisedAnimation, false);
    SetFlag("IsRunning", true);
    engine::Debug::Log("MoveToTarget", this);
    if (!agent || !targetWaypoint) {
        engine::Debug::LogWarning("AIMissionController on '" + gameObject().name() + "' has no agent or no target waypoint",
                                  this);
        return;
    }
    agent->SetDestination(targetWaypoint->transform().position());
    // Sent again, the walker reaches its target once, not once per send.
    StopRoutine("ArrivalCheck");
    StartRoutine("ArrivalCheck", ArrivalCheck());
}

// The test comes before the wait, so a walker already at its target finishes without a delay.
engine::Routine AIMissionController::ArrivalCheck() {
    while (!HasArrived()) co_await engine::WaitSeconds{kArrivalCheckSeconds};
    TargetReached();
}

bool AIMissionController::HasArrived() const {
    // Without an agent there is no arrival, so the routine keeps polling.
    if (!agent) return false;
    if (engine::Vector3::Distance(agent->destination(), agent->position()) > agent->stoppingDistance) return false;
    // Being close is not enough while the agent still moves. With a stopping distance of 0.5, a
    // walker 0.4 away and slowing down counts as arrived only once its velocity is zero or its
    // path is gone.
    return !agent->hasPath() || agent->velocity() == engine::Vector3{};
}

void AIMissionController::TargetReached() {
    engine::Debug::Log("TargetReached", this);
    SetFlag("IsRunning", false);
    SetFlag(angryAnimation, true);
    // Runs last, so the calls find the angry flag already set.
    executeOnStop.Invoke();
}

void AIMissionController::SetFlag(const std::string& name, bool value) const {
    // An empty name means the scene uses no flag for that state.
    if (animator && !name.empty()) animator->SetBool(name, value);
}

}  // namespace outpost
