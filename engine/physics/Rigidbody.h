#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Collider;
struct BodyState;

/// Makes its object a simulated body. The body is every enabled solid box, sphere and capsule
/// collider on the same object together (colliders of child objects are not part of it): its
/// mass is spread over them by volume, so its centre of mass and inertia come from all of them,
/// and each reports its own contacts. Triggers and mesh colliders on the object are no part of
/// it; they ride along. Without a part the body waits for one and ignores forces, keeping
/// impulses and velocity changes as its velocity. After each physics step a moving body sets its
/// object's world pose: game code always reads and writes the simulated pose, and only drawing
/// sees the pose between the last two steps (`DrawnPoses`). An object moved by
/// game code (teleport, re-parenting) moves its body before the next step, keeping the body's
/// velocity.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    /// Kilograms; values at or below zero are taken as a tiny mass (a body is never static).
    void SetMass(float mass);
    /// A kinematic body is moved only by game code and pushes dynamic bodies without being pushed.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity);
    /// Per second: each step the body loses about drag × step of its velocity.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    /// World-space force at the centre of mass. Wakes the body; a kinematic body ignores forces.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// `force` in the object's own frame.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A push away from `position`, falling off linearly from full at the centre to nothing at
    /// `radius` (measured to the body's centre of mass; a radius of zero or less pushes at full
    /// strength at any distance). The push points from the explosion centre lowered by
    /// `upwardsModifier`, so a positive modifier lifts. A body at the centre with no modifier has
    /// no direction and is not pushed.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// The centre of mass, from the object's origin in the object's turned frame (scale applied);
    /// zero without parts.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;
    /// The moments of inertia about the principal axes through the centre of mass (kg m²), for
    /// the body's mass even while kinematic; zero without parts.
    Vector3 inertiaTensor() const;
    /// The principal axes in the object's frame.
    Quaternion inertiaTensorRotation() const;

    /// A sleeping body is skipped by the simulation until something touches or wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    static const bool registered_;  // the document block beside the class names these fields

    friend class PhysicsWorld;

    void Refit();
    void ApplyVelocityChange(Vector3 change);

    std::unique_ptr<BodyState> body_;    // set while it has parts in the world
    std::vector<Collider*> riders_;      // the object's triggers and meshes that move with it
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector3 velocity_;                   // kept while the body is out of the world
    Vector3 angularVelocity_;
};

}  // namespace engine
