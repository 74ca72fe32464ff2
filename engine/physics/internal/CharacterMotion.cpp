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

bool PhysicsWorld::MoveCharacter(CharacterController& mover, Vector3 motion) {
    if (!mover.state_) return false;
    Sync(mover);  // game code may have put the object elsewhere since the last step
    if (!mover.state_) return false;
    ColliderState& s = *mover.state_;
    const auto& shape = static_cast<const btCapsuleShape&>(*s.shape);
    const float skin = std::max(mover.skinWidth(), 1e-3f);
    const float walkable = std::cos(mover.slopeLimit() * kDegrees);
    const float halfExtent = shape.getHalfHeight() + shape.getRadius();
    Transform& t = mover.transform();
    const Vector3 start = t.position() + s.offset;
    Vector3 pos = start;

    auto sweep = [&](Vector3 dir, float distance) { return SweepShape(shape, mover, pos, dir, distance); };
    // Moves along `dir` up to `distance`, stopping where the gap to what it meets, across that
    // surface, is `skin`; measured along `dir` instead, each glancing move would creep closer.
    auto travel = [&](Vector3 dir, float distance) {
        Sweep hit = sweep(dir, distance + skin * 4);
        float moved = distance;
        if (hit.hit) {
            float facing = std::max(-Vector3::Dot(dir, hit.normal), 0.25f);
            moved = std::clamp(hit.distance - skin / facing, 0.0f, distance);
        }
        pos += dir * moved;
        return hit;
    };

    auto slide = [&](Vector3 across) {
        Vector3 remaining = across;
        for (int i = 0; i < kSlides; ++i) {
            float length = remaining.magnitude();
            if (length < kTiny) return;
            Vector3 dir = remaining / length;
            Vector3 from = pos;
            Sweep hit = travel(dir, length);
            float moved = Vector3::Distance(from, pos);
            if (!hit.hit || moved >= length - kTiny) return;
            // What it meets across is a wall, even a step's rounded edge: steps and slopes are
            // climbed by the lift and the drop, which keep to the step offset.
            Vector3 n = Flat(hit.normal).normalized();
            if (n == Vector3::zero()) return;
            Vector3 rest = dir * (length - moved);
            remaining = rest - n * Vector3::Dot(rest, n);
            if (Vector3::Dot(remaining, across) <= 0) return;  // never turned back by a corner
        }
    };

    // Up by at most `lift`, across, then down again by the lift and any fall, probing a little
    // further to learn whether it stands. False when a lifted attempt must not count: it ended
    // perched on an edge, or on ground steeper than the slope limit.
    bool grounded = false;
    auto attempt = [&](float liftBy) {
        pos = start;
        grounded = false;
        Vector3 before = pos;
        if (liftBy > 0) travel(Vector3::up(), liftBy);
        float lift = pos.y - before.y;
        slide(Flat(motion));
        if (motion.y > 0) {
            travel(Vector3::up(), motion.y);
            return true;
        }
        float down = lift + std::max(0.0f, -motion.y);
        Sweep hit = sweep(-Vector3::up(), down + 2 * skin);
        if (!hit.hit) {
            pos.y -= down;
            return true;
        }
        pos.y -= std::clamp(hit.distance - skin, 0.0f, down);
        grounded = hit.normal.y > 0;
        if (pos.y <= start.y + kTiny) return true;
        // Raised: onto what? The sweep's normal is rounded at every edge, so a ray reads the face
        // under the centre. Standing on it, it must be walkable; perched on an edge, the edge
        // must stand no higher above the ground below than a step.
        Sweep under = GroundBelow(mover, pos, halfExtent + mover.stepOffset() + 4 * skin);
        if (!under.hit) return false;
        if (under.distance <= halfExtent + 4 * skin) return under.normal.y >= walkable;
        return hit.point.y - under.point.y <= mover.stepOffset() + skin;
    };

    bool moving = Flat(motion).sqrMagnitude() > kTiny * kTiny;
    if (!attempt(moving ? mover.stepOffset() : 0)) attempt(0);

    t.SetPosition(pos - s.offset);
    Place(mover, s, t.hierarchyChangeStamp());
    return grounded;
}

}  // namespace engine
