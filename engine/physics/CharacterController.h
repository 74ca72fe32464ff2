#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// The capsule character mover: an upright capsule moved only by `Move`, which slides along what
/// it meets and climbs steps up to `stepOffset`. It blocks rigidbodies and other movers and sets
/// off triggers. Switching it off takes it out of the world, so an object can be put elsewhere
/// meanwhile and moves on from there once it is switched on.
class CharacterController : public Collider {
public:
    /// Moves by `motion` (world units, this frame's whole step) at once, stopping `skinWidth` short
    /// of solid colliders and sliding along them; gravity is the caller's to add. Does nothing
    /// while switched off.
    void Move(Vector3 motion);

    /// The last `Move`'s actual displacement over the frame time.
    Vector3 velocity() const { return velocity_; }
    /// Whether the last `Move` ended standing on something.
    bool isGrounded() const { return isGrounded_; }

    float height() const { return height_; }
    void SetHeight(float height);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    /// Steepest walkable slope in degrees; steeper surfaces are walls.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }

private:
    static const bool registered_;  // the document block beside the class names these fields

    Vector3 velocity_;
    bool isGrounded_ = false;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
};

}  // namespace engine
