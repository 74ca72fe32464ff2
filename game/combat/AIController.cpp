#include "game/combat/AIController.h"

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace outpost {
namespace {
using A = AIController;
const auto registration = engine::RegisterComponent<A>("outpost::AIController")
                              .Field("animator", &A::animator)
                              .Field("agent", &A::agent)
                              .Field("MinRoamTime", &A::MinRoamTime).AtLeast(0)
                              .Field("MaxRoamTime", &A::MaxRoamTime).AtLeast(0)
                              .Field("MinWaitTime", &A::MinWaitTime).AtLeast(0)
                              .Field("MaxWaitTime", &A::MaxWaitTime).AtLeast(0)
                              .Field("walkRadius", &A::walkRadius).AtLeast(0)
                              .Field("targetWaypoints", &A::targetWaypoints);

constexpr float kRunningSpeed = 0.1f;
constexpr int kWalkableMask = 1;
}  // namespace

void AIController::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
}

void AIController::Start() { StartRoutine("Roaming", Roaming()); }

void AIController::Update() {
    if (animator) animator->SetBool("IsRunning", agent && agent->velocity().magnitude() > kRunningSpeed);
}

engine::Routine AIController::Roaming() {
    for (;;) {
        // A zero wait picks at once, so a walker without waits sets off in its first frame.
        const float wait = engine::Random::Range(MinWaitTime, MaxWaitTime);
        if (wait > 0) co_await engine::WaitSeconds{wait};
        WalkToward(PickGoal());
        // Always suspends (a zero wait lasts until the next frame), so zero times cannot spin.
        co_await engine::WaitSeconds{engine::Random::Range(MinRoamTime, MaxRoamTime)};
    }
}

engine::Vector3 AIController::PickGoal() const {
    if (!targetWaypoints.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(targetWaypoints.size()));
        if (const auto& waypoint = targetWaypoints[static_cast<std::size_t>(i)]) return waypoint->transform().position();
        // A waypoint destroyed since: roam around here this time instead.
    }
    return transform().position() + engine::Random::insideUnitSphere() * walkRadius;
}

void AIController::WalkToward(engine::Vector3 goal) {
    if (!agent) return;
    engine::NavMeshHit hit;
    // No mesh point near the goal: keep walking where it was going rather than to the hit's
    // empty position, the world origin.
    if (!engine::NavMesh::SamplePosition(goal, hit, walkRadius, kWalkableMask)) return;
    agent->SetDestination(hit.position);
}

}  // namespace outpost
