/*
 * Moves one object by the input axes and holds it at a fixed height. Awake stores the starting
 * height and Start fetches the controller. Update then builds one step from the axes, and that
 * step drives the running flag, the model's facing and the move.
 */
#include "game/squad/CharacterMotor.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/CharacterController.h"

namespace outpost {
namespace {
using C = CharacterMotor;
const auto registration = engine::RegisterComponent<C>("outpost::CharacterMotor")
                              .Field("speed", &C::speed).AtLeast(0)
                              .Field("characterAnimator", &C::characterAnimator)
                              .Field("characterModel", &C::characterModel)
                              .Field("IsDisabled", &C::IsDisabled);
}  // namespace

void CharacterMotor::Awake() { fixedYValue = transform().position().y; }

void CharacterMotor::Start() { Controller = GetComponent<engine::CharacterController>(); }

void CharacterMotor::Update() {
    if (!IsDisabled) {
        HorizontalAxis = engine::Input::GetAxis("Horizontal");
        VerticalAxis = engine::Input::GetAxis("Vertical");
    }
    const float dt = engine::Time::deltaTime();
    // Speed is applied later, in the move: a full axis of 1 at dt 0.02 and speed 5 travels 0.1
    // units.
    const engine::Vector3 step{HorizontalAxis * dt, 0, VerticalAxis * dt};
    const bool moving = step != engine::Vector3::zero();
    if (characterAnimator) characterAnimator->SetBool("IsRunning", moving);
    if (moving && characterModel) characterModel->transform().SetRotation(engine::Quaternion::LookRotation(step));
    if (Controller) Controller->Move(transform().TransformDirection(step) * speed);
    const engine::Vector3 p = transform().position();
    // Undoes any height change the move made, while x and z stay as the controller left them.
    transform().SetPosition({p.x, fixedYValue, p.z});
}

}  // namespace outpost
