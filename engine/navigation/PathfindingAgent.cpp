#include "engine/navigation/PathfindingAgent.h"

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/NavAgentFields.h"

namespace engine {
namespace {
const auto registration = AgentFields(RegisterComponent<PathfindingAgent>("engine::PathfindingAgent"))
                              .Field("maxSpeed", &PathfindingAgent::maxSpeed).AtLeast(0)
                              .Field("repathRate", &PathfindingAgent::repathRate).AtLeast(0)
                              .Field("endReachedDistance", &PathfindingAgent::endReachedDistance).AtLeast(0)
                              .Method("SearchPath", &PathfindingAgent::SearchPath)
                              .Method("ClearDestination", &PathfindingAgent::ClearDestination);

constexpr float kMoved = 0.01f;      // a destination that moved less than this has not moved
constexpr double kTimeSlack = 1e-6;  // summed step times fall a hair short of the rate
}  // namespace

void PathfindingAgent::SetDestination(Vector3 destination) {
    destination_ = destination;
    hasDestination_ = true;
}

void PathfindingAgent::ClearDestination() {
    hasDestination_ = false;
    searched_ = false;
    Halt();
}

bool PathfindingAgent::reachedEndOfPath() const {
    // Across the ground only: a destination held above the mesh (a slot at the commander's
    // height) is reached by standing under it.
    Vector3 gap = destination_ - transform().position();
    gap.y = 0;
    return hasDestination_ && gap.magnitude() <= endReachedDistance;
}

void PathfindingAgent::SearchPath() {
    onSearchPath.Raise();
    sinceSearch_ = 0;
    searched_ = true;
    if (!hasDestination_) return;
    searchedDestination_ = destination_;
    if (reachedEndOfPath()) {
        Halt();
    } else {
        RequestPath(destination_);
    }
}

void PathfindingAgent::BeforeStep(double dt) {
    if (!hasDestination_) return;
    sinceSearch_ += dt;
    bool moved = (destination_ - searchedDestination_).sqrMagnitude() > kMoved * kMoved;
    if (!searched_ || moved || sinceSearch_ + kTimeSlack >= repathRate) SearchPath();
}

void PathfindingAgent::AfterStep() {
    if (pathState() == PathState::Following && reachedEndOfPath()) Halt();
}

}  // namespace engine
