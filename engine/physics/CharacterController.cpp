#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

void CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) return;
    Vector3 before = transform().position();
    isGrounded_ = PhysicsWorld::Current().MoveCharacter(*this, motion);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vector3::zero();
}

void CharacterController::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

}  // namespace engine
