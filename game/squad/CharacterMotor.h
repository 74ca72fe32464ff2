#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
class CharacterController;
class GameObject;
}  // namespace engine

namespace outpost {

/// A stick mover for a single character without a squad: moves by the stick at a fixed height,
/// faces its model along the motion and shows running while it moves.
class CharacterMotor : public engine::Component {
public:
    float speed = 5;
    engine::Handle<engine::Animator> characterAnimator;
    engine::Handle<engine::GameObject> characterModel;
    float HorizontalAxis = 0;
    float VerticalAxis = 0;
    bool IsDisabled = false;
    engine::Handle<engine::CharacterController> Controller;  ///< fetched when it first runs
    float fixedYValue = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace outpost
