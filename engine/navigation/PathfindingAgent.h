#pragma once

#include "engine/EventChannel.h"
#include "engine/navigation/NavAgent.h"

namespace engine {

/// The troops' agent: follows a destination that may move. It searches a path the step after
/// the destination is first set or moves, and again every `repathRate` seconds while it has one;
/// `onSearchPath` is raised just before each search, so handlers can still change the speed or
/// the destination. Handlers may subscribe and unsubscribe during the raise.
class PathfindingAgent : public NavAgent {
public:
    /// Top speed, in units per second.
    float maxSpeed = 5.0f;
    /// Seconds between searches toward an unmoved destination.
    float repathRate = 0.5f;
    /// The agent stops this close to its destination.
    float endReachedDistance = 0.2f;

    EventChannel<> onSearchPath;

    void SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    /// Forgets the destination and stops.
    void ClearDestination();
    /// Searches now: raises `onSearchPath`, then asks the crowd for a path.
    void SearchPath();
    /// True while the agent stands within `endReachedDistance` of its destination, measured
    /// across the ground.
    bool reachedEndOfPath() const;

protected:
    float StepSpeed() const override { return maxSpeed; }
    void BeforeStep(double dt) override;
    void AfterStep() override;

private:
    Vector3 destination_;
    Vector3 searchedDestination_;
    bool hasDestination_ = false;
    bool searched_ = false;
    double sinceSearch_ = 0;
};

}  // namespace engine
