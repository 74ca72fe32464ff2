/*
 * Moves an upright capsule through the PhysicsWorld on request and keeps what came of it. Move
 * stores the grounded result and the measured velocity for callers to read afterwards, while the
 * height and radius setters renew the shape.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

// A static member, so the block may name the private fields, which change only through the
// setters that reach the simulation.
const bool CharacterController::registered_ = [] {
    RegisterComponent<CharacterController>("engine::CharacterController")
        .Field("center", &CharacterController::center_)
        .Field("height", &CharacterController::height_).AtLeast(0)
        .Field("radius", &CharacterController::radius_).AtLeast(0)
        .Field("stepOffset", &CharacterController::stepOffset_).AtLeast(0)
        .Field("slopeLimit", &CharacterController::slopeLimit_).Range(0, 90)
        .Field("skinWidth", &CharacterController::skinWidth_).AtLeast(0);
    return true;
}();

void CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) return;
    Vector3 before = transform().position();
    isGrounded_ = PhysicsWorld::Current().MoveCharacter(*this, motion);
    float dt = Time::deltaTime();
    // Measured from the positions, not from `motion`, so blocked movement does not count: 0.3
    // units covered of 0.5 asked in 0.02 seconds gives 15 units per second. A zero frame time
    // gives zero velocity instead of a division by zero.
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
