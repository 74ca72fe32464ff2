// The rigid bodies of the physics world: one Bullet body per rigidbody, made of all its parts,
// and the poses drawing interpolates between.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Bullet's defaults put a slowly sliding body to sleep.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// Position and rotation only: the shapes and their offsets are already made for the object's
// scale.
btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

}  // namespace

// Null both for a rigidbody without parts and for one between `DropBody` and `MakeBody`.
btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) { return rb.body_ ? rb.body_->object.get() : nullptr; }

// A compound's child names its collider through the shape's user pointer. A lone shape, or an
// index outside the children such as -1, falls back to the object's owner. For a mesh the index
// counts triangles and is ignored, because a mesh is not a compound.
Collider* PhysicsWorld::Part(const btCollisionObject* object, int index) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (index >= 0 && index < compound->getNumChildShapes()) {
            return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
        }
    }
    return Owner(object);
}

// Mass, centre and inertia depend on all the parts, so a new part means a new body. `DropBody`
// stores the velocity on the rigidbody and `MakeBody` gives it back. The part's `state_` and shape
// must exist by now.
void PhysicsWorld::AddPart(Rigidbody& rb, Collider& part) {
    if (!rb.body_) {
        rb.body_ = std::make_unique<BodyState>();
        rb.body_->slot = bodies_.size();
        bodies_.push_back(&rb);
    } else {
        DropBody(rb);
    }
    rb.body_->parts.push_back(&part);
    MakeBody(rb);
}

// The old body goes first, because its compound still refers to the leaving part's shape.
void PhysicsWorld::RemovePart(Rigidbody& rb, Collider& part) {
    DropBody(rb);
    BodyState& b = *rb.body_;
    std::erase(b.parts, &part);
    if (!b.parts.empty()) {
        MakeBody(rb);
        return;
    }
    // The last body fills the gap, keeping slots dense: of four bodies, removing slot 1 moves slot
    // 3 there. If this body is itself the last, the writes change nothing and the pop removes it,
    // so `body_` is reset only afterwards.
    Rigidbody* last = bodies_.back();
    bodies_[b.slot] = last;
    last->body_->slot = b.slot;
    bodies_.pop_back();
    rb.body_.reset();
    drawnIndexed_ = ~std::uint64_t{0};
}

// Expects at least one part and no live object.
void PhysicsWorld::MakeBody(Rigidbody& rb) {
    BodyState& b = *rb.body_;
    const bool kinematic = rb.isKinematic();
    const btScalar mass = std::max(rb.mass(), 1e-4f);
    const btCollisionShape* shape = nullptr;
    if (b.parts.size() == 1) {
        // Bullet collides a lone shape faster than a compound of one.
        ColliderState& s = *b.parts[0]->state_;
        shape = s.shape.get();
        // These shapes are symmetric about their own centre, so it is the centre of mass and the
        // object's axes are already principal.
        b.principal = btTransform(btQuaternion::getIdentity(), ToBt(s.offset));
        s.shape->calculateLocalInertia(mass, b.inertia);
    } else {
        // Uniform density: each part weighs its share of the volume.
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        std::vector<btScalar> masses;
        btScalar volume = 0;
        for (Collider* part : b.parts) {
            ColliderState& s = *part->state_;
            b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(s.offset)), s.shape.get());
            masses.push_back(Volume(*s.shape));
            volume += masses.back();
        }
        // With mass 6 and volumes 1 and 2 the parts weigh 2 and 4; if no part has volume, two
        // parts weigh 3 each.
        for (btScalar& m : masses) m = volume > 0 ? mass * m / volume : mass / static_cast<btScalar>(masses.size());
        // Reads the children while they are still placed in the object's frame, so it must run
        // before they are moved below.
        b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
        // The children are placed about the centre of mass, along the principal axes.
        const btTransform toBody = b.principal.inverse();
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            // With parts at x = 0 and 2 and the centre of mass at x = 1, unturned, they end at -1
            // and 1. The bounds are recomputed once, after the loop.
            b.compound->updateChildTransform(i, toBody * b.compound->getChildTransform(i), false);
        }
        b.compound->recalculateLocalAabb();
        shape = b.compound.get();
    }
    // Bullet takes zero mass as immovable. `b.inertia` keeps the values for the real mass, even
    // for a kinematic body.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr,
                                                  const_cast<btCollisionShape*>(shape),
                                                  kinematic ? btVector3(0, 0, 0) : b.inertia);
    info.m_linearDamping = Damping(rb.drag());
    info.m_angularDamping = Damping(rb.angularDrag());
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.object = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.object;
    body.setUserPointer(b.parts[0]);
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else if (!rb.useGravity()) {
        // Must be set before `addRigidBody`, which otherwise gives the body the world's gravity.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    const Transform& t = rb.transform();
    b.scale = t.lossyScale();
    const btTransform pose = ObjectPose(t) * b.principal;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.previous = b.current = pose;
    b.syncedStamp = t.hierarchyChangeStamp();
    int group = 0, mask = 0;
    GroupOf(ColliderState::Role::Part, false, kinematic, group, mask);
    world_->addRigidBody(&body, group, mask);
    if (kinematic) return;
    if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
}

// Does nothing when the object is already gone. The parts and the slot stay, so `MakeBody` can
// follow. The object leaves the world before it is destroyed, and goes before the compound it
// points to.
void PhysicsWorld::DropBody(Rigidbody& rb) {
    BodyState& b = *rb.body_;
    if (!b.object) return;
    if (!rb.isKinematic()) {
        rb.velocity_ = FromBt(b.object->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b.object->getAngularVelocity());
    }
    world_->removeRigidBody(b.object.get());
    b.object.reset();
    b.compound.reset();
    drawnIndexed_ = ~std::uint64_t{0};
}

void PhysicsWorld::PlaceBody(Rigidbody& rb, std::uint64_t stamp) {
    BodyState& b = *rb.body_;
    btRigidBody& body = *b.object;
    const btTransform pose = ObjectPose(rb.transform()) * b.principal;
    body.setWorldTransform(pose);
    if (!body.isStaticOrKinematicObject()) {
        // A teleport: no interpolation from the old place, and a sleeping body wakes to fall.
        // (A kinematic body keeps the old one: the library reads its velocity from the two.)
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    // Refreshes the bounds now, so queries made before the next step find the body at its new
    // place.
    world_->updateSingleAabb(&body);
    b.previous = b.current = pose;
    b.syncedStamp = stamp;
}

void PhysicsWorld::WriteBackBody(Rigidbody& rb) {
    BodyState& b = *rb.body_;
    const btRigidBody& body = *b.object;
    // Done before the early return, so a body that has fallen asleep ends with two equal poses and
    // is no longer interpolated.
    b.previous = b.current;
    if (body.isStaticOrKinematicObject() || !body.isActive()) return;
    b.current = body.getWorldTransform();
    // Undoes the product that placed the body: with the centre of mass 1 above the origin,
    // unturned, a body at y = 5 puts its object at y = 4.
    const btTransform object = b.current * b.principal.inverse();
    Transform& t = rb.transform();
    t.SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
    // Read after the pose is set, so the step's own write is not taken for a move by game code.
    b.syncedStamp = t.hierarchyChangeStamp();
    for (Collider* rider : rb.riders_) Place(*rider, *rider->state_, b.syncedStamp);
}

// ---- drawing ----

bool PhysicsWorld::PrepareDrawing() {
    // The index is rebuilt once per step, with only the bodies whose last two poses differ.
    if (drawnIndexed_ != steps_) {
        drawnIndexed_ = steps_;
        drawn_.clear();
        for (const Rigidbody* rb : bodies_) {
            const BodyState& b = *rb->body_;
            if (!(b.previous == b.current)) drawn_.emplace(&rb->transform(), rb);
        }
    }
    return !drawn_.empty();
}

// Walks up from `t` to the nearest object with a moving body; without one, the simulated matrix is
// returned as it is.
Matrix4x4 PhysicsWorld::DrawnLocalToWorld(const Transform& t) const {
    const Matrix4x4 own = t.localToWorldMatrix();
    if (drawnIndexed_ != steps_) return own;  // a body came or went since drawing was prepared
    for (const Transform* at = &t; at; at = at->parent()) {
        auto found = drawn_.find(at);
        if (found == drawn_.end()) continue;
        const BodyState& b = *found->second->body_;
        if (at->hierarchyChangeStamp() != b.syncedStamp) return own;  // put elsewhere since the step
        const TimeState& time = Engine::Current()->time();
        // An accumulator of 0.005 with steps of 0.02 gives 0.25, a quarter of the way from the
        // previous pose to the current one. Without a step length the current pose is drawn.
        const btScalar along =
            time.fixedDeltaTime > 0 ? std::clamp(time.fixedAccumulator / time.fixedDeltaTime, 0.0, 1.0) : 1.0;
        const btTransform drawn(slerp(b.previous.getRotation(), b.current.getRotation(), along),
                                lerp(b.previous.getOrigin(), b.current.getOrigin(), along));
        // Everything under the body moves with it, from where it simulates to where it is drawn.
        const btTransform shift = drawn * b.current.inverse();
        // If the body went from x = 0 to 1 and is drawn at 0.25, the shift is -0.75, and a child
        // simulated at x = 3 is drawn at 2.25.
        return Matrix4x4::TRS(FromBt(shift.getOrigin()), FromBt(shift.getRotation()), Vector3::one()) * own;
    }
    return own;
}

}  // namespace engine
