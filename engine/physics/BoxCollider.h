#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in the object's frame, `size` wide along each axis.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

private:
    static const bool registered_;  // the document block beside the class names these fields

    Vector3 size_ = Vector3::one();
};

}  // namespace engine
