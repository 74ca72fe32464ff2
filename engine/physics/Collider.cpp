/*
 * Ties a collider's presence in the PhysicsWorld to its enabled state and forwards shape changes.
 * A non-null `state_` marks a collider the world holds, and both attachedRigidbody and
 * ShapeChanged depend on it.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_ ? state_->body : nullptr; }

void Collider::OnEnable() { PhysicsWorld::Current().Enter(*this); }

void Collider::OnDisable() { PhysicsWorld::Current().Leave(*this); }

void Collider::ShapeChanged() {
    // A disabled collider matches neither branch; its new values are used when OnEnable enters it.
    if (state_) {
        PhysicsWorld::Current().Rebuild(*this);
    } else if (isActiveAndEnabled()) {
        PhysicsWorld::Current().Enter(*this);  // one that had nothing to make, such as an empty mesh
    }
}

}  // namespace engine
