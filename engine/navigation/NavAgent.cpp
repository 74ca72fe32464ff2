/*
 * Passes an agent's requests to the NavigationWorld, which owns the crowd, and works out path
 * state and remaining distance from the crowd's record of the agent. That record exists only while
 * the agent is enabled and a mesh is in use; without it the queries answer false, None or
 * infinity.
 */
#include "engine/navigation/NavAgent.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

NavAgent::NavAgent() = default;

NavAgent::~NavAgent() {
    // Left already when it was disabled; this covers one freed without that.
    Engine* engine = Engine::Current();
    // Avoids Get(), which asserts a running engine, as an agent may be freed when there is none.
    if (NavigationWorld* world = engine ? engine->FindSubsystem<NavigationWorld>() : nullptr) world->Remove(*this);
}

void NavAgent::OnEnable() { NavigationWorld::Get().Add(*this); }

void NavAgent::OnDisable() {
    NavigationWorld::Get().Remove(*this);
    placedValid_ = false;
}

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* a = NavigationWorld::Get().CrowdAgent(*this);
    return a && a->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavAgent::Warp(Vector3 position) {
    auto& world = NavigationWorld::Get();
    // Must come first: Place joins the crowd anew, and Join renews the path while hasTarget_ is
    // set.
    world.ResetTarget(*this);
    return world.Place(*this, position);
}

bool NavAgent::RequestPath(Vector3 destination) { return NavigationWorld::Get().RequestTarget(*this, destination); }

void NavAgent::Halt() { NavigationWorld::Get().ResetTarget(*this); }

NavAgent::PathState NavAgent::pathState() const {
    const dtCrowdAgent* a = NavigationWorld::Get().CrowdAgent(*this);
    if (!a || !hasTarget_) return PathState::None;
    switch (a->targetState) {
        case DT_CROWDAGENT_TARGET_VALID: return PathState::Following;
        case DT_CROWDAGENT_TARGET_FAILED: return PathState::Failed;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return PathState::Pending;
        default: return PathState::None;
    }
}

float NavAgent::RemainingDistance() const {
    constexpr float kUnknown = std::numeric_limits<float>::infinity();
    auto& world = NavigationWorld::Get();
    const dtCrowdAgent* a = world.CrowdAgent(*this);
    if (!a || pathState() != PathState::Following) return kUnknown;
    Vector3 from = world.mesh()->ToWorld(a->npos);
    if (a->ncorners == 0) return Vector3::Distance(from, pathTarget_);
    // The crowd holds only the next few corners, so without the end flag the sum would be too
    // short. With it, an agent at x = 0 and corners at x = 3 and x = 5 gives 3 + 2 = 5.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) return kUnknown;
    float sum = 0;
    for (int i = 0; i < a->ncorners; ++i) {
        Vector3 corner = world.mesh()->ToWorld(&a->cornerVerts[i * 3]);
        sum += Vector3::Distance(from, corner);
        from = corner;
    }
    return sum;
}

}  // namespace engine
