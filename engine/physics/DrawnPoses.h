#pragma once

#include "engine/Matrix4x4.h"
#include "engine/Transform.h"

namespace engine {

class PhysicsWorld;

/// Where the renderer draws things this frame. Physics steps at its own rate, so a moving
/// rigidbody, and everything under it, is drawn between its poses after the last two steps, as
/// far as the frame time has run past the last one (one step behind the simulation, never ahead
/// of it). Game code keeps reading the simulated pose from the Transform; anything not carried
/// by a moving body, or moved by game code since the last step, is drawn where its Transform
/// puts it. Taken once per frame's drawing, so that a frame without moving bodies costs nothing.
class DrawnPoses {
public:
    /// Those of the running engine's physics world, for the frame as it stands.
    static DrawnPoses Current();

    Matrix4x4 LocalToWorld(const Transform& transform) const {
        return world_ ? Moved(transform) : transform.localToWorldMatrix();
    }

private:
    explicit DrawnPoses(const PhysicsWorld* world) : world_(world) {}
    Matrix4x4 Moved(const Transform& transform) const;

    const PhysicsWorld* world_;  // null while no body is between two poses
};

}  // namespace engine
