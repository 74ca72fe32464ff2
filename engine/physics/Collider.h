#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class Rigidbody;
struct ColliderState;

/// A shape of its object in the physics world, present while the component is enabled and its
/// object active. A solid collider blocks and reports `OnCollisionEnter`; a trigger only reports
/// `OnTriggerEnter`/`OnTriggerExit`, on the components of both objects. A collider without a
/// rigidbody or character controller meets only colliders that have one, and a solid one only
/// dynamic bodies and triggers carried by a body. Leaving the world (switched off, deactivated, destroyed) ends its overlaps at
/// once, with their exits.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's frame (scaled with it).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    /// The enabled rigidbody on the same object that this collider is a part of or rides with.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Size or shape data changed: the world remakes the shape at once, keeping its overlaps.
    void ShapeChanged();

    // Scene-set; protected so that each kind's document block may name them.
    bool isTrigger_ = false;
    Vector3 center_;

private:
    friend class PhysicsWorld;

    std::unique_ptr<ColliderState> state_;  // set while in the world
};

}  // namespace engine
