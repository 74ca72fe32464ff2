// How the character controller's capsule moves: up by the step offset, across with sliding, then
// back down onto whatever it stands on.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-5f;
constexpr int kSlides = 4;
constexpr float kDegrees = 3.14159265f / 180.0f;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const PhysicsWorld& w, const btCollisionObject* me)
        : ClosestRayResultCallback(from, to), world(w), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse() && world.Meet(self, object);
    }
    const PhysicsWorld& world;
    const btCollisionObject* self;
};

}  // namespace

PhysicsWorld::Sweep PhysicsWorld::GroundBelow(const Collider& self, Vector3 from, float distance) const {
    btVector3 a = bullet::ToBt(from), b = bullet::ToBt(from - Vector3::up() * distance);
    SolidRay ray(a, b, *this, self.state_->object.get());
    world_->rayTest(a, b, ray);
    Sweep result;
    if (!ray.hasHit()) return result;
    result.hit = true;
    result.distance = static_cast<float>(ray.m_closestHitFraction) * distance;
    result.normal = bullet::FromBt(ray.m_hitNormalWorld.normalized());
    result.point = bullet::FromBt(ray.m_hitPointWorld);
    return result;
}

namespace {

/// One `Move` of a capsule: each attempt goes up by at most the lift, across with sliding, then
/// down again by the lift and any fall, probing a little further to learn whether it stands.
class CapsuleMove {
public:
    CapsuleMove(const PhysicsWorld& world, const CharacterController& mover, const btCapsuleShape& shape, Vector3 start)
        : world_(world),
          mover_(mover),
          shape_(shape),
          skin_(std::max(mover.skinWidth(), 1e-3f)),
          walkable_(std::cos(mover.slopeLimit() * kDegrees)),
          start_(start),
          pos_(start) {}

    Vector3 position() const { return pos_; }
    bool grounded() const { return grounded_; }

    /// False when a lifted attempt must not count: it ended perched on an edge higher than a
    /// step, or on ground steeper than the slope limit.
    bool Attempt(Vector3 motion, float liftBy) {
        pos_ = start_;
        grounded_ = false;
        if (liftBy > 0) Travel(Vector3::up(), liftBy);
        float lift = pos_.y - start_.y;
        Slide(Flat(motion));
        if (motion.y > 0) {
            Travel(Vector3::up(), motion.y);
            return true;
        }
        float down = lift + std::max(0.0f, -motion.y);
        PhysicsWorld::Sweep hit = Sweep(-Vector3::up(), down + 2 * skin_);
        if (!hit.hit) {
            pos_.y -= down;
            return true;
        }
        pos_.y -= std::clamp(hit.distance - skin_, 0.0f, down);
        grounded_ = hit.normal.y > 0;
        return pos_.y <= start_.y + kTiny || RaisedOntoFooting(hit);
    }

private:
    PhysicsWorld::Sweep Sweep(Vector3 dir, float distance) const {
        return world_.SweepShape(shape_, mover_, pos_, dir, distance);
    }

    // Stops where the gap to what it meets, across that surface, is the skin; measured along
    // `dir` instead, each glancing move would creep closer.
    PhysicsWorld::Sweep Travel(Vector3 dir, float distance) {
        PhysicsWorld::Sweep hit = Sweep(dir, distance + skin_ * 4);
        float moved = distance;
        if (hit.hit) {
            float facing = std::max(-Vector3::Dot(dir, hit.normal), 0.25f);
            moved = std::clamp(hit.distance - skin_ / facing, 0.0f, distance);
        }
        pos_ += dir * moved;
        return hit;
    }

    void Slide(Vector3 across) {
        Vector3 remaining = across;
        for (int i = 0; i < kSlides; ++i) {
            float length = remaining.magnitude();
            if (length < kTiny) return;
            Vector3 dir = remaining / length;
            Vector3 from = pos_;
            PhysicsWorld::Sweep hit = Travel(dir, length);
            float moved = Vector3::Distance(from, pos_);
            if (!hit.hit || moved >= length - kTiny) return;
            // What it meets across is a wall, even a step's rounded edge: steps and slopes are
            // climbed by the lift and the drop, which keep to the step offset.
            Vector3 n = Flat(hit.normal).normalized();
            if (n == Vector3::zero()) return;
            Vector3 rest = dir * (length - moved);
            remaining = rest - n * Vector3::Dot(rest, n);
            if (Vector3::Dot(remaining, across) <= 0) return;  // never turned back by a corner
        }
    }

    // The sweep's normal is rounded at every edge, so a ray reads the face under the centre.
    // Standing on that face (a sphere resting on a slope is r / cos(slope) above it), it must be
    // walkable; perched on an edge, the edge must stand no higher above the ground below than a
    // step.
    bool RaisedOntoFooting(const PhysicsWorld::Sweep& landing) const {
        const float cylinder = shape_.getHalfHeight(), radius = shape_.getRadius();
        const float reach = cylinder + radius / std::max(walkable_, 0.1f) + mover_.stepOffset() + 4 * skin_;
        PhysicsWorld::Sweep under = world_.GroundBelow(mover_, pos_, reach);
        if (!under.hit) return false;
        if (under.distance <= cylinder + radius / std::max(under.normal.y, 0.1f) + 4 * skin_) {
            return under.normal.y >= walkable_;
        }
        return landing.point.y - under.point.y <= mover_.stepOffset() + skin_;
    }

    const PhysicsWorld& world_;
    const CharacterController& mover_;
    const btCapsuleShape& shape_;
    const float skin_;
    const float walkable_;
    const Vector3 start_;
    Vector3 pos_;
    bool grounded_ = false;
};

}  // namespace

bool PhysicsWorld::MoveCharacter(CharacterController& mover, Vector3 motion) {
    if (!mover.state_) return false;
    Sync(mover);  // game code may have put the object elsewhere since the last step
    if (!mover.state_) return false;
    ColliderState& s = *mover.state_;
    Transform& t = mover.transform();
    CapsuleMove move(*this, mover, static_cast<const btCapsuleShape&>(*s.shape), t.position() + s.offset);
    bool across = Flat(motion).sqrMagnitude() > kTiny * kTiny;
    if (!move.Attempt(motion, across ? mover.stepOffset() : 0)) move.Attempt(motion, 0);
    t.SetPosition(move.position() - s.offset);
    Place(mover, s, t.hierarchyChangeStamp());
    return move.grounded();
}

}  // namespace engine
