/*
 * Keeps a rigidbody's settings in plain fields and carries them to the Bullet body that the
 * physics world holds for it, when there is one. Changes to mass, kinematic state or gravity go
 * through a refit of the whole object, while drag and velocity are written straight to the live
 * body. Reads of motion prefer the live body and fall back to the fields or the transform. Forces
 * end either in Bullet's accumulator or in a velocity change.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

// A static member, so the block may name the private fields, which change only through the
// setters that reach the simulation.
const bool Rigidbody::registered_ = [] {
    RegisterComponent<Rigidbody>("engine::Rigidbody")
        .Field("mass", &Rigidbody::mass_).AtLeast(0)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("drag", &Rigidbody::drag_).AtLeast(0)
        .Field("angularDrag", &Rigidbody::angularDrag_).AtLeast(0);
    return true;
}();

using bullet::FromBt;
using bullet::ToBt;

namespace {
btRigidBody* BodyOf(const Rigidbody& rb) { return PhysicsWorld::BodyOf(rb); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Current().Refit(gameObject()); }

void Rigidbody::OnDisable() {
    // A deactivated object's colliders leave right after; making them static first is wasted work.
    if (gameObject().activeInHierarchy()) PhysicsWorld::Current().Refit(gameObject());
}

// While the component is off the new value just waits in its field, since OnEnable refits the
// object anyway.
void Rigidbody::Refit() {
    if (isActiveAndEnabled()) PhysicsWorld::Current().Refit(gameObject());
}

void Rigidbody::SetMass(float mass) {
    if (mass_ == mass) return;
    mass_ = mass;
    Refit();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Refit();
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (useGravity_ == gravity) return;
    useGravity_ = gravity;
    Refit();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    // Bullet sets both dampings in one call, so the angular one is read back and passed through
    // unchanged.
    if (btRigidBody* body = BodyOf(*this)) body->setDamping(PhysicsWorld::Damping(drag_), body->getAngularDamping());
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (btRigidBody* body = BodyOf(*this)) body->setDamping(body->getLinearDamping(), PhysicsWorld::Damping(drag));
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // Stored even without a body, so that velocity() returns it until one exists. A kinematic
    // body's own velocity is left alone.
    velocity_ = velocity;
    if (btRigidBody* body = BodyOf(*this); body && !isKinematic_) {
        body->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, which would otherwise stay
        // where it is.
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    angularVelocity_ = velocity;
    if (btRigidBody* body = BodyOf(*this); body && !isKinematic_) {
        body->setAngularVelocity(ToBt(velocity));
        body->activate(true);
    }
}

void Rigidbody::ApplyVelocityChange(Vector3 change) { SetVelocity(velocity() + change); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* body = BodyOf(*this);
    // The floor keeps the impulse division finite when the mass is 0, which the field allows.
    float mass = std::max(mass_, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            // Bullet spreads a force over the next step and forgets it after.
            if (!body) return;
            // Bullet divides the force by mass, so an acceleration is multiplied by it first: 2
            // m/s² on 3 kg goes in as 6 N.
            body->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * mass));
            body->activate(true);
            return;
        // Works without a body too, through the stored velocity. An impulse of 10 on a mass of 2
        // adds 5 m/s.
        case ForceMode::Impulse: ApplyVelocityChange(force / mass); return;
        case ForceMode::VelocityChange: ApplyVelocityChange(force); return;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, position);
    float falloff = 1;
    if (radius > 0) {
        if (distance >= radius) return;
        // Linear falloff from the true blast position: at distance 4 of radius 10, 0.6 of the
        // force remains. A radius of 0 or less means full force at any distance.
        falloff = 1 - distance / radius;
    }
    // Lowering the source tilts the push upwards without touching the falloff. With a modifier of
    // 1, a blast level with the centre and 1 unit away pushes at 45 degrees.
    Vector3 direction = (centre - (position - Vector3::up() * upwardsModifier)).normalized();
    if (direction == Vector3::zero()) return;
    AddForce(direction * (force * falloff), mode);
}

Vector3 Rigidbody::centerOfMass() const { return body_ ? FromBt(body_->principal.getOrigin()) : Vector3::zero(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getCenterOfMassPosition()) : transform().position();
}

Vector3 Rigidbody::inertiaTensor() const { return body_ ? FromBt(body_->inertia) : Vector3::zero(); }

Quaternion Rigidbody::inertiaTensorRotation() const {
    return body_ ? FromBt(body_->principal.getRotation()) : Quaternion::identity();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BodyOf(*this);
    // A kinematic body never counts as asleep, nor does a missing one.
    return body && !body->isKinematicObject() && !body->isActive();
}

void Rigidbody::Sleep() {
    btRigidBody* body = BodyOf(*this);
    if (!body || body->isKinematicObject()) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BodyOf(*this)) body->activate(true);
}

}  // namespace engine
