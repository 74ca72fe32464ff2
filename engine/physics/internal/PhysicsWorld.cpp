/*
 * Keeps a Bullet dynamics world in line with the game's colliders and rigidbodies and reports
 * their overlaps. Build gives a collider its shape and role: a part joins its rigidbody's body,
 * while the other roles get a collision object of their own and a slot in members_. Step pushes
 * moved transforms into Bullet, simulates, writes the bodies back, then turns Bullet's manifolds
 * into pairs and sends the callbacks last. pairs_ is keyed by collider rather than by Bullet
 * object, so an overlap survives a rebuild; partners_ mirrors it from both sides and must change
 * with it.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {
// Filter groups. Colliders without a rigidbody never meet each other, and solid ones meet only
// dynamic bodies and moving triggers: a mover against the ground is the mover's own business
// (its sweeps), but a trigger carried by a body (a projectile) reports the walls it enters.
constexpr int kDynamic = 1;
constexpr int kStaticSolid = 2;
constexpr int kMoving = 4;  // kinematic bodies, solid riders, character movers
constexpr int kMovingTrigger = 8;  // triggers riding a body
constexpr int kStaticTrigger = 16;
constexpr int kAll = -1;

}  // namespace

// Drag is per second, as game code thinks of it; Bullet's damping is the share of velocity lost
// per second.
btScalar PhysicsWorld::Damping(float drag) { return 1 - std::exp(-std::max(drag, 0.0f)); }

// Bullet pairs two objects only when each one's mask holds the other's group, so a bit added to
// one mask needs its mirror in the other. A still solid has group 2 and mask 1+8=9, a solid mover
// group 4 and mask 1+4+8+16=29; 2 and 29 share no bit, so they never pair. A moving trigger has
// group 8 and adds 2 to its mask, so it does meet walls.
void PhysicsWorld::GroupOf(ColliderState::Role role, bool trigger, bool kinematic, int& group, int& mask) {
    switch (role) {
        case ColliderState::Role::Static:
            group = trigger ? kStaticTrigger : kStaticSolid;
            mask = trigger ? (kDynamic | kMoving | kMovingTrigger) : (kDynamic | kMovingTrigger);
            return;
        case ColliderState::Role::Part:
            // A kinematic part falls through and is filtered like a rider, which keeps it from
            // pairing with still solids.
            if (!kinematic) {
                group = kDynamic;
                mask = kAll;
                return;
            }
            [[fallthrough]];
        case ColliderState::Role::Rider:
        case ColliderState::Role::Character:
            group = trigger ? kMovingTrigger : kMoving;
            mask = kDynamic | kMoving | kMovingTrigger | kStaticTrigger | (trigger ? kStaticSolid : 0);
            return;
    }
}

namespace {
// A disabled or inactive rigidbody counts as none, so Build treats the object's colliders as if it
// had no body.
Rigidbody* LiveBody(GameObject& object) {
    Rigidbody* body = object.GetComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}
}  // namespace

class PhysicsWorld::Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {}
    // Checked every step, so a layer or matrix change applies to pairs that already exist.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && world_.Meet(a, b);
    }

private:
    // Bound while the PhysicsWorld is still being constructed, so the constructor may store the
    // reference but not call through it.
    const PhysicsWorld& world_;
};

// The world keeps raw pointers to the four objects made before it. world_ is declared after them
// in the class, so it is destroyed first; reordering those members would break that.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(configuration_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    meets_.fill(~0u);
    layerNames_[0] = "Default";
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders leave when they are disabled, which every scene unload does; none should remain.
    for (Collider* c : members_) {
        world_->removeCollisionObject(c->state_->object.get());
        c->state_.reset();
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->body_->object) world_->removeRigidBody(rb->body_->object.get());
        // Moved out because the list itself lives in the state that is freed next.
        std::vector<Collider*> parts = std::move(rb->body_->parts);
        rb->body_.reset();  // before the parts' shapes, which its compound refers to
        for (Collider* part : parts) part->state_.reset();
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    assert(engine && "physics needs a running engine");
    return engine->Subsystem<PhysicsWorld>();
}

// An object with no collider as its user pointer is left to Bullet's own filter. Reading one row
// of the layer matrix is enough, since SetLayersMeet writes both.
bool PhysicsWorld::Meet(const btCollisionObject* a, const btCollisionObject* b) const {
    const Collider* ca = Owner(a);
    const Collider* cb = Owner(b);
    if (!ca || !cb) return true;
    if (&ca->gameObject() == &cb->gameObject()) return false;
    return LayersMeet(ca->gameObject().layer(), cb->gameObject().layer());
}

// Keeps the matrix symmetric: SetLayersMeet(3, 5, false) clears bit 5 of row 3 and bit 3 of row 5.
// Layer numbers wrap at 32, so 33 means layer 1.
void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    auto set = [this, meet](int x, int y) {
        if (meet) {
            meets_[x] |= 1u << y;
        } else {
            meets_[x] &= ~(1u << y);
        }
    };
    set(a & 31, b & 31);
    set(b & 31, a & 31);
}

Vector3 PhysicsWorld::gravity() const { return FromBt(world_->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) { world_->setGravity(ToBt(g)); }

// ---- membership ----

void PhysicsWorld::Enter(Collider& c) {
    // A failed Build leaves state_ empty, so a later Enter tries again; for a collider already in,
    // this does nothing.
    if (!c.state_) Build(c);
}

// Returns false, with nothing registered and state_ still empty, when no shape can be made. The
// state is filled locally and handed to the collider only once it has a shape.
bool PhysicsWorld::Build(Collider& c) {
    GameObject& go = c.gameObject();
    Transform& t = go.transform();
    auto state = std::make_unique<ColliderState>();
    ColliderState& s = *state;
    Rigidbody* rb = LiveBody(go);
    // Tested before the rigidbody, so a character controller keeps its own role and no body even
    // on an object that has one.
    const bool mover = dynamic_cast<CharacterController*>(&c) != nullptr;
    if (mover) {
        s.role = ColliderState::Role::Character;
    } else if (rb) {
        // A trigger has no contact response and a triangle mesh cannot move as a body: the
        // library gives neither mass, so they ride along as objects of their own.
        bool part = !c.isTrigger() && !dynamic_cast<MeshCollider*>(&c);
        s.role = part ? ColliderState::Role::Part : ColliderState::Role::Rider;
    }
    s.body = rb && !mover ? rb : nullptr;
    s.scale = t.lossyScale();
    // Scaled but not rotated; Pose turns it with the object. A centre of (0, 1, 0) at scale (2, 3,
    // 2) gives (0, 3, 0).
    s.offset = Vector3::Scale(c.center(), s.scale);
    if (!MakeShape(c, s.scale, s)) return false;
    if (s.role == ColliderState::Role::Part) {
        // A part has no collision object of its own, so its shape carries the way back to the
        // collider. The state is handed over before AddPart so that c.state_ is in place when the
        // body takes the part in.
        s.shape->setUserPointer(&c);
        c.state_ = std::move(state);
        AddPart(*rb, c);
        return true;
    }
    // The pose must be set before the insert, because Bullet computes the broadphase box from it
    // when the object is added.
    MakeObject(c, s);
    Insert(c, s);
    s.syncedStamp = t.hierarchyChangeStamp();
    s.slot = members_.size();
    members_.push_back(&c);
    c.state_ = std::move(state);
    return true;
}

void PhysicsWorld::MakeObject(Collider& c, ColliderState& s) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    const bool placed = s.role == ColliderState::Role::Static;
    s.object->setCollisionFlags(s.object->getCollisionFlags() | (placed ? btCollisionObject::CF_STATIC_OBJECT
                                                                        : btCollisionObject::CF_KINEMATIC_OBJECT));
    // Bullet does not test a pair whose two sides are both asleep, so an object moved from outside
    // is kept awake to go on meeting sleeping bodies.
    if (!placed) s.object->setActivationState(DISABLE_DEACTIVATION);
    if (c.isTrigger()) {
        // Contacts are still generated, which CollectContacts relies on, but they push nothing.
        s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    s.object->setUserPointer(&c);
    btTransform pose = Pose(c, s);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::Insert(Collider& c, ColliderState& s) {
    int group = 0, mask = 0;
    // Parts go to AddPart instead of coming here, so the kinematic flag makes no difference and
    // false will do.
    GroupOf(s.role, c.isTrigger(), false, group, mask);
    world_->addCollisionObject(s.object.get(), group, mask);
    if (s.role == ColliderState::Role::Rider) s.body->riders_.push_back(&c);
}

// Needs a collider that has state. It leaves the collider's pairs alone: the caller either builds
// it again or ends them with EndPairsOf.
void PhysicsWorld::Unbuild(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.role == ColliderState::Role::Part) {
        RemovePart(*s.body, c);  // before the shape goes: the body refers to it
        c.state_.reset();
        return;
    }
    if (s.role == ColliderState::Role::Rider) std::erase(s.body->riders_, &c);
    world_->removeCollisionObject(s.object.get());
    // Removes in constant time by moving the last member into the gap. With five members and c in
    // slot 1, the one in slot 4 moves to slot 1 and has its slot updated; if c is the last, it
    // replaces itself and is popped.
    Collider* last = members_.back();
    members_[s.slot] = last;
    last->state_->slot = s.slot;
    members_.pop_back();
    c.state_.reset();
}

void PhysicsWorld::Leave(Collider& c) {
    if (!c.state_) return;
    Unbuild(c);  // a body carries on with its other parts
    // Runs game callbacks, so it comes after the collider is fully out: a callback that leads back
    // to Leave finds no state and returns.
    EndPairsOf(c);
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (!c.state_) return;
    Unbuild(c);
    // The pairs stay through a successful build and end only when the collider can no longer have
    // a shape.
    if (!Build(c)) EndPairsOf(c);
}

// All colliders are taken out before any goes back, so no old part is left when the new roles are
// chosen. The rigidbody they were built with must still exist, because Unbuild goes through
// s.body.
void PhysicsWorld::Refit(GameObject& go) {
    std::vector<Collider*> colliders;
    for (Collider* c : go.GetComponents<Collider>()) {
        if (c->state_) colliders.push_back(c);
    }
    for (Collider* c : colliders) Unbuild(*c);
    for (Collider* c : colliders) {
        if (!Build(*c)) EndPairsOf(*c);
    }
}

// ---- poses ----

btTransform PhysicsWorld::Pose(const Collider& c, const ColliderState& s) const {
    const Transform& t = c.gameObject().transform();
    // A character's shape stays upright however its object turns, and its offset is then not
    // rotated either. For the other roles, an offset of (1, 0, 0) on an object at (5, 0, 0) turned
    // 180 degrees about Y puts the origin at (4, 0, 0).
    Quaternion rotation = s.role == ColliderState::Role::Character ? Quaternion::identity() : t.rotation();
    Vector3 origin = t.position() + rotation * s.offset;
    return btTransform(ToBt(rotation), ToBt(origin));
}

void PhysicsWorld::Place(Collider& c, ColliderState& s, std::uint64_t stamp) {
    s.object->setWorldTransform(Pose(c, s));
    // Refreshes the broadphase box at once, so a query made before the next step finds the object
    // in its new place.
    world_->updateSingleAabb(s.object.get());
    s.syncedStamp = stamp;
}

void PhysicsWorld::Sync(Collider& c) {
    if (!c.state_ || !c.state_->object) return;  // a part moves with its body
    ColliderState& s = *c.state_;
    const Transform& t = c.gameObject().transform();
    std::uint64_t stamp = t.hierarchyChangeStamp();
    if (stamp == s.syncedStamp) return;
    Vector3 scale = t.lossyScale();
    // Scale is baked into the shape and the offset, so a new scale needs a rebuild, which also
    // records the new stamp.
    if (!(scale == s.scale)) {
        Rebuild(c);
        return;
    }
    Place(c, s, stamp);
}

void PhysicsWorld::SyncMoved() {
    // Rebuilding reorders the members, so the moved ones are gathered first.
    std::vector<Collider*> rescaled;
    for (Collider* c : members_) {
        ColliderState& s = *c->state_;
        const Transform& t = c->gameObject().transform();
        std::uint64_t stamp = t.hierarchyChangeStamp();
        if (stamp == s.syncedStamp) continue;
        if (!(t.lossyScale() == s.scale)) {
            rescaled.push_back(c);
            continue;
        }
        Place(*c, s, stamp);
    }
    // Held back like the colliders above, since Refit takes a body's parts out and puts them back,
    // which can change bodies_ during the walk.
    std::vector<GameObject*> rescaledBodies;
    for (Rigidbody* rb : bodies_) {
        BodyState& b = *rb->body_;
        const Transform& t = rb->transform();
        std::uint64_t stamp = t.hierarchyChangeStamp();
        if (stamp == b.syncedStamp) continue;
        if (!(t.lossyScale() == b.scale)) {
            rescaledBodies.push_back(&rb->gameObject());
            continue;
        }
        PlaceBody(*rb, stamp);
    }
    for (Collider* c : rescaled) Rebuild(*c);
    for (GameObject* go : rescaledBodies) Refit(*go);
}

void PhysicsWorld::SyncTransforms() { SyncMoved(); }

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) WriteBackBody(*rb);
}

// ---- stepping and contacts ----

void PhysicsWorld::Step(double dt) {
    SyncMoved();
    // With zero substeps allowed, Bullet advances by exactly dt in one go instead of saving up
    // time for fixed steps of its own.
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    // Poses are written back before the events so that callbacks see where the bodies ended up.
    // Delivery comes last because a callback may remove colliders that the manifolds still refer
    // to.
    WriteBack();
    CollectContacts();
    DeliverEvents();
}

// The lower instance id goes first, so colliders 7 and 12 give the same key whichever way round
// Bullet reports them.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(Collider* a, Collider* b) {
    return a->instanceId() < b->instanceId() ? PairKey{a, b} : PairKey{b, a};
}

// Marks and sweeps: each pair still in contact is stamped with the new step number, and a pair
// left with an older number has ended. Events are only queued here, so no game code runs while the
// manifolds and pairs_ are walked.
void PhysicsWorld::CollectContacts() {
    ++steps_;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Meet is asked again because Bullet stops updating a filtered pair but may leave its old
        // contact points in the manifold.
        if (points == 0 || !Meet(m->getBody0(), m->getBody1())) continue;
        // The library gives each pair of parts a manifold of its own.
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* a = Part(m->getBody0(), first.m_index0);
        Collider* b = Part(m->getBody1(), first.m_index1);
        if (!a || !b) continue;
        PairKey key = KeyOf(a, b);
        auto it = pairs_.find(key);
        if (it != pairs_.end()) {
            it->second.seen = steps_;
            continue;
        }
        // A pair starts on real overlap; it then lasts while Bullet keeps any point, so a body
        // resting on the line does not flicker in and out.
        bool touching = false;
        // Bullet also keeps points slightly apart, with a positive distance. A gap of 0.01
        // therefore does not start a pair, though it keeps one going.
        for (int p = 0; p < points && !touching; ++p) touching = m->getContactPoint(p).getDistance() <= 0;
        if (!touching) continue;
        bool trigger = a->isTrigger() || b->isTrigger();
        pairs_.emplace(key, PairState{steps_, trigger, false});
        partners_[key.a].push_back(key.b);
        partners_[key.b].push_back(key.a);
        enters_.push_back({key.a, key.b, key, trigger});
    }
    std::vector<PairEvent> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == steps_) {
            ++it;
            continue;
        }
        // Only a trigger pair whose enter was delivered gets an exit; solid pairs end silently.
        if (it->second.entered && it->second.trigger) ended.push_back({it->first.a, it->first.b, it->first, true});
        // Must come before the erase, which destroys the key it reads.
        ForgetPartners(it->first);
        it = pairs_.erase(it);
    }
    // The map's order depends on addresses; exits go out in the order the pairs' colliders were made.
    std::ranges::sort(ended, [](const PairEvent& x, const PairEvent& y) {
        return std::pair(x.key.a->instanceId(), x.key.b->instanceId()) <
               std::pair(y.key.a->instanceId(), y.key.b->instanceId());
    });
    exits_.insert(exits_.end(), ended.begin(), ended.end());
}

void PhysicsWorld::DeliverEvents() {
    // The queue is emptied before the first callback, so the loop walks a list of its own. The
    // clear is there because a moved-from vector has unspecified contents.
    auto exits = std::move(exits_);
    exits_.clear();
    for (auto& e : exits) {
        Notify(e.a, e.b, true, false);
        Notify(e.b, e.a, true, false);
    }
    auto enters = std::move(enters_);
    enters_.clear();
    for (auto& e : enters) {
        // An earlier callback may have taken either collider out, ending the pair unannounced.
        auto it = pairs_.find(e.key);
        // The key's raw pointers are only hashed and compared, not followed, so the lookup works
        // even for a destroyed collider; the handles tell whether both still exist.
        if (it == pairs_.end() || it->second.entered || !e.a || !e.b) continue;
        // Set before the callbacks, so that if one of them takes a collider out, EndPairsOf knows
        // the enter was announced and sends a trigger's exits.
        it->second.entered = true;
        Notify(e.a, e.b, e.trigger, true);
        Notify(e.b, e.a, e.trigger, true);
    }
}

void PhysicsWorld::ForgetPartners(const PairKey& key) {
    std::erase(partners_[key.a], key.b);
    std::erase(partners_[key.b], key.a);
}

// Needs c still alive, since its instance id orders the keys. An enter still waiting in enters_
// needs no clean-up: DeliverEvents no longer finds its pair and drops it.
void PhysicsWorld::EndPairsOf(Collider& c) {
    // Through the partner lists: a scan of every pair per departing collider made unloading a
    // scene quadratic in its colliders.
    auto found = partners_.find(&c);
    if (found == partners_.end()) return;
    std::vector<Collider*> partners = std::move(found->second);
    partners_.erase(found);
    std::vector<PairEvent> ended;
    for (Collider* other : partners) {
        std::erase(partners_[other], &c);
        PairKey key = KeyOf(&c, other);
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        if (it->second.entered && it->second.trigger) ended.push_back({key.a, key.b, key, true});
        pairs_.erase(it);
    }
    std::ranges::sort(ended, [](const PairEvent& x, const PairEvent& y) {
        return std::pair(x.key.a->instanceId(), x.key.b->instanceId()) <
               std::pair(y.key.a->instanceId(), y.key.b->instanceId());
    });
    // The callbacks wait until pairs_ and partners_ are settled, because they may end further
    // pairs and change both maps.
    for (auto& e : ended) {
        Notify(e.a, e.b, true, false);
        Notify(e.b, e.a, true, false);
    }
}

void PhysicsWorld::Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool trigger, bool enter) {
    if (!self || !other) return;
    HookFailures& failures = Engine::Current()->hookFailures();
    GameObject& target = self->gameObject();
    // Handles are copied first because a callback may add or destroy components; destroyed ones
    // are then skipped, and added ones are not told of this event.
    std::vector<Handle<Component>> components;
    components.reserve(target.components().size());
    for (auto& c : target.components()) components.emplace_back(c.get());
    for (auto& handle : components) {
        Component* c = handle.get();
        if (!c) continue;
        // Checked again for each component, since an earlier callback may have destroyed the other
        // collider.
        if (!other) return;
        GameObject& with = other->gameObject();
        if (!trigger) {
            failures.Call(*c, HookFailures::Hook::OnCollisionEnter, [&] { c->OnCollisionEnter(with); });
        } else if (enter) {
            failures.Call(*c, HookFailures::Hook::OnTriggerEnter, [&] { c->OnTriggerEnter(with); });
        } else {
            failures.Call(*c, HookFailures::Hook::OnTriggerExit, [&] { c->OnTriggerExit(with); });
        }
    }
}

}  // namespace engine
