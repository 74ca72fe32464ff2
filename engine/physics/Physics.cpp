/*
 * Forwards queries and settings to the physics world that is current at the time of each call. No
 * state is kept here, so results and settings belong to that world. Limits on arguments, such as
 * the longest ray, are applied there too.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                           TriggerQuery triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            TriggerQuery triggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, TriggerQuery triggers) {
    return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers);
}

// The world stores whether two layers meet, the opposite of ignoring, so the flag is inverted here
// and again in the getter below.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Current().SetLayersMeet(a, b, !ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Current().LayersMeet(a, b); }

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
