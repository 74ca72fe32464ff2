// The queries of the physics world: rays, sphere overlaps and the movers' shape sweeps.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Rays stop somewhere: far enough for any level, near enough for single precision.
constexpr float kLongestRay = 1e5f;

struct QueryFilter {
    int layerMask;
    TriggerQuery triggers;

    // Runs for each candidate before its shape is tested, so refused colliders never shorten a
    // ray. An object without an owning collider is refused.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = PhysicsWorld::Owner(object);
        if (!c) return false;
        if (c->isTrigger() && triggers == TriggerQuery::Ignore) return false;
        // Layer 3 is bit value 8, so a mask of 12 accepts it and a mask of 4 does not. Masking
        // with 31 keeps the shift within the word, and the unsigned 1 keeps layer 31 well defined.
        return ((1u << (c->gameObject().layer() & 31)) & static_cast<unsigned>(layerMask)) != 0;
    }
};

// Which child of a compound a ray met; a body of several parts is one object to the library.
int ChildMet(const btCollisionWorld::LocalRayResult& result) {
    // Without shape information the answer is -1, which `Part` resolves to the object's owner. For
    // a mesh this is a triangle number, which `Part` ignores.
    return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    // Called only for a hit nearer than any before it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Overwritten along with the base class's hit, so the child left at the end belongs to the
        // nearest one.
        child = ChildMet(result);
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    QueryFilter filter;
    int child = -1;
};

struct AllRays final : btCollisionWorld::AllHitsRayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, QueryFilter f) : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // One entry per call, as in the base class's arrays, so the same index reads the object,
        // fraction, normal and child of one hit.
        children.push_back(ChildMet(result));
        return AllHitsRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    QueryFilter filter;
    std::vector<int> children;  // beside m_collisionObjects
};

// Collects a collider once for every contact point, so `found` can hold repeats; `OverlapSphere`
// removes them.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart: a distance of 0.01 is
        // dropped, while 0 or -0.02 counts as an overlap.
        if (point.getDistance() > 0) return 0;
        // The probe is one of the two; the other is the collider met.
        if (Collider* c = PhysicsWorld::Part(a->getCollisionObject(), indexA)) found.push_back(c);
        if (Collider* c = PhysicsWorld::Part(b->getCollisionObject(), indexB)) found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    std::vector<Collider*> found;
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const PhysicsWorld& w, const btCollisionObject* me,
                 const btVector3& dir)
        : ClosestConvexResultCallback(from, to), world(w), self(me), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Skips the mover's own object, which the sweep starts inside, and objects without contact
        // response, which stop nothing.
        if (object == self || !object->hasContactResponse()) return false;
        return world.Meet(self, object);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The direction is in world space, so a normal given in the hit object's frame is turned
        // to match before the two are compared.
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // Touching something we are moving away from does not stop us.
        if (normal.dot(direction) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    const btCollisionObject* self;
    btVector3 direction;
};

// `direction` must have unit length for the point and the distance to agree. A fraction of 0.25 on
// a ray of length 40 gives a distance of 10.
RaycastHit MakeHit(Collider* collider, Vector3 origin, Vector3 direction, float length, btScalar fraction,
                   const btVector3& normal) {
    RaycastHit hit;
    hit.distance = static_cast<float>(fraction) * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBt(normal.normalized());
    hit.collider = collider;
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                TriggerQuery triggers) const {
    Vector3 dir = direction.normalized();
    // An infinite `maxDistance` becomes the longest ray here. The negated comparison below refuses
    // NaN as well as zero and negative lengths.
    float length = std::min(maxDistance, kLongestRay);
    if (dir == Vector3::zero() || !(length > 0)) return std::nullopt;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay ray(from, to, {layerMask, triggers});
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    // The object alone names only the body; the child picks out the part that was hit.
    return MakeHit(Part(ray.m_collisionObject, ray.child), origin, dir, length, ray.m_closestHitFraction, ray.m_hitNormalWorld);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 TriggerQuery triggers) const {
    Vector3 dir = direction.normalized();
    float length = std::min(maxDistance, kLongestRay);
    if (dir == Vector3::zero() || !(length > 0)) return {};
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRays ray(from, to, {layerMask, triggers});
    world_->rayTest(from, to, ray);
    // A mesh is met once per triangle crossed; a collider counts once, at its nearest.
    std::map<Collider*, int> nearest;
    // Parts of one body are separate keys, so each can give its own hit. If one mesh is met at
    // fractions 0.6 and 0.2, the map ends with the index of the 0.2 hit.
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        Collider* c = Part(ray.m_collisionObjects[i], ray.children[static_cast<std::size_t>(i)]);
        auto [it, added] = nearest.emplace(c, i);
        if (!added && ray.m_hitFractions[i] < ray.m_hitFractions[it->second]) it->second = i;
    }
    std::vector<RaycastHit> hits;
    hits.reserve(nearest.size());
    for (auto [c, i] : nearest) {
        hits.push_back(MakeHit(c, origin, dir, length, ray.m_hitFractions[i], ray.m_hitNormalWorld[i]));
    }
    // The map is ordered by address, which can differ from run to run. Sorting by distance, then
    // by instance id, gives hits at equal distance a repeatable order.
    std::ranges::sort(hits, [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                   TriggerQuery triggers) const {
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe lives only for this call and is never added to the world, so other queries and the
    // simulation do not meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    Overlaps overlaps({layerMask, triggers});
    world_->contactTest(&probe, overlaps);
    std::vector<Collider*> found = std::move(overlaps.found);
    // Brings repeats of a collider side by side, which `std::unique` needs, and returns the result
    // in an order that does not depend on addresses.
    std::ranges::sort(found, [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The shape keeps the identity rotation all the way, so a capsule stays upright. `direction` is
// not normalized here, unlike in the ray queries: callers pass a unit vector, or the distance
// would not be in world units. A distance of zero or less, or a collider without state, reports no
// hit.
PhysicsWorld::Sweep PhysicsWorld::SweepShape(const btConvexShape& shape, const Collider& self, Vector3 from,
                                             Vector3 direction, float distance) const {
    Sweep result;
    if (!(distance > 0) || !self.state_) return result;
    btTransform start(btQuaternion::getIdentity(), ToBt(from));
    btTransform end(btQuaternion::getIdentity(), ToBt(from + direction * distance));
    ClosestSweep sweep(start.getOrigin(), end.getOrigin(), *this, self.state_->object.get(), ToBt(direction));
    world_->convexSweepTest(&shape, start, end, sweep);
    if (!sweep.hasHit()) return result;
    result.hit = true;
    // How far the shape travels before it touches: a fraction of 0.5 over 0.3 gives 0.15. No gap
    // is taken off, so a mover that wants a skin subtracts it itself.
    result.distance = static_cast<float>(sweep.m_closestHitFraction) * distance;
    result.normal = FromBt(sweep.m_hitNormalWorld.normalized());
    result.point = FromBt(sweep.m_hitPointWorld);
    return result;
}

}  // namespace engine
