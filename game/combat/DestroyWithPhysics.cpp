#include "game/combat/DestroyWithPhysics.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/Rigidbody.h"

namespace outpost {
namespace {
using D = DestroyWithPhysics;
const auto registration = engine::RegisterComponent<D>("outpost::DestroyWithPhysics")
                              .Field("radius", &D::radius).AtLeast(0)
                              .Field("power", &D::power)
                              .Field("upWardsModifier", &D::upWardsModifier)
                              .Field("destroyOnEnable", &D::destroyOnEnable)
                              .Method("KillEnemy", &D::KillEnemy)
                              .Method("RespawnEnemy", &D::RespawnEnemy);
}  // namespace

void DestroyWithPhysics::Awake() {
    for (const auto& child : gameObject().children()) {
        // At the scene's root, so the markers are neither pieces of the prop nor moved with it.
        engine::GameObject& marker = engine::GameObject::Create("dummy", gameObject().scene());
        marker.SetHideInHierarchy(true);
        const engine::Transform& t = child->transform();
        marker.transform().SetPositionAndRotation(t.position(), t.rotation());
        marker.transform().SetLocalScale(t.localScale());
        childsInitialPositions.emplace_back(child.get(), &marker);
    }
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        if (body->isKinematic()) kinematicAtStart_.emplace_back(body);
}

void DestroyWithPhysics::OnEnable() {
    if (!destroyOnEnable) return;
    // The pieces' bodies join the physics world in their own OnEnable, which may come after this
    // one when the whole prop is switched on; a blast before that would be lost. The call waits
    // for the activation to finish and still lands before the next physics step.
    engine::Handle<DestroyWithPhysics> self(this);
    engine::Engine::Current()->Defer([self] {
        if (self && self->isActiveAndEnabled()) self->KillEnemy();
    });
}

void DestroyWithPhysics::OnDestroy() {
    for (auto& [child, marker] : childsInitialPositions)
        if (marker) engine::Destroy(*marker);
    childsInitialPositions.clear();
}

void DestroyWithPhysics::KillEnemy() {
    IsDead = true;
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        // Centred on the body itself the blast has no sideways part: the lift is the upward modifier's.
        body->AddExplosionForce(power, body->transform().position(), radius, upWardsModifier, engine::ForceMode::Force);
    }
}

void DestroyWithPhysics::RespawnEnemy() {
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    for (auto& body : kinematicAtStart_)
        if (body) body->SetIsKinematic(true);
    for (auto& [child, marker] : childsInitialPositions) {
        if (!child || !marker) continue;
        const engine::Transform& record = marker->transform();
        child->transform().SetPositionAndRotation(record.position(), record.rotation());
        child->transform().SetLocalScale(record.localScale());
    }
    IsDead = false;
}

}  // namespace outpost
