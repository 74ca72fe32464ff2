#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class NavigationWorld;

/// What both agent kinds share: a place in the navigation crowd, which steers every agent along
/// its path around the others and keeps it on the mesh. Agents move in the fixed step (after
/// FixedUpdate), so their motion is exact to the step on the manual clock. Moving the object
/// by hand between steps puts the agent at the nearest mesh point, keeping its path.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    float radius = 0.5f;
    float height = 2.0f;
    /// How fast the agent gains or loses speed, in units per second squared.
    float acceleration = 8.0f;
    /// Turns the object to face where it walks.
    bool updateRotation = true;

    Vector3 velocity() const { return velocity_; }
    /// True once the agent stands on a navigation mesh.
    bool isOnNavMesh() const;
    /// Puts the agent at the mesh point nearest `position`, dropping its path; false when no mesh
    /// is near.
    bool Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class PathState { None, Pending, Following, Failed };

    /// The speed limit for the coming step.
    virtual float StepSpeed() const = 0;
    /// Called each step before the crowd moves; may start searches.
    virtual void BeforeStep(double /*dt*/) {}
    /// Called each step after the crowd moved and the object was placed.
    virtual void AfterStep() {}

    /// Maps `destination` onto the mesh and asks for a path there. False (and no path) when there
    /// is no mesh, the agent is off it, or no mesh point is near the destination.
    bool RequestPath(Vector3 destination);
    /// Stops at once: no path, no velocity.
    void Halt();
    PathState pathState() const;
    /// The mesh point the current path leads to.
    Vector3 pathTarget() const { return pathTarget_; }
    /// Along the path; infinity while its end is further than the next few corners.
    float RemainingDistance() const;

private:
    friend class NavigationWorld;

    int crowdIndex_ = -1;
    Vector3 velocity_;
    Vector3 pathTarget_;
    bool hasTarget_ = false;
    Vector3 placed_;  ///< where the last step put the object
    bool placedValid_ = false;
};

}  // namespace engine
