#pragma once

#include "engine/navigation/NavAgent.h"

namespace engine {

/// The walkers' agent: walks to the destination it is given and stops within `stoppingDistance`
/// of it, where its velocity becomes exactly zero and it no longer has a path.
class NavMeshAgent : public NavAgent {
public:
    /// Top speed, in units per second.
    float speed = 3.5f;
    float stoppingDistance = 0.0f;

    /// Asks for a path to the mesh point nearest `target`; false (with a warning) when the agent
    /// is not on a mesh or none lies within 4 units of `target`. The search runs in the next step.
    bool SetDestination(Vector3 target);
    /// The mesh point the agent heads for; its own position before any destination was set.
    Vector3 destination() const;
    Vector3 position() const;
    /// True while the agent follows a path to its destination; false before it has one, while
    /// the search is pending, and once it has arrived.
    bool hasPath() const;
    bool pathPending() const;
    /// Along the path; infinity while unknown.
    float remainingDistance() const;
    /// Drops the path; the agent stops where it is.
    void ResetPath();

protected:
    float StepSpeed() const override { return speed; }
    void AfterStep() override;

private:
    bool destinationSet_ = false;
};

}  // namespace engine
