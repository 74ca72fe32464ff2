#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {

Vector3 Transform::WorldPosition() const { return parent_->TransformPoint(localPosition_); }

void Transform::SetWorldPosition(Vector3 world) { localPosition_ = parent_->InverseTransformPoint(world); }

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation_ = KeepUnit(p ? p->rotation().inverse() * world : world);
    Touch();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Level by level (scale, then rotate, then translate): a non-uniform scale above a rotation
// stretches along the ancestor's axes, which one combined scale and rotation cannot express.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 v = localRotation_.inverse() * ((p ? p->InverseTransformPoint(world) : world) - localPosition_);
    // A scale so thin that the quotient overflows counts as flat: an infinity would turn to NaN above.
    auto safe = [](float value, float scale) {
        float local = scale != 0 ? value / scale : 0.0f;
        return std::isfinite(local) ? local : 0.0f;
    };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 direction = worldTarget - position();
    if (direction.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent && newParent->IsChildOf(*this)) {
        // The subtree would own itself: it would leave the scene and its world maths would never end.
        Debug::LogError("Transform '" + owner_->name() + "' can't be parented under '" + newParent->owner_->name() +
                            "' because that is the object itself or one of its children",
                        owner_);
        return;
    }
    if (newParent == parent()) return;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    owner_->SetParentInternal(newParent ? &newParent->gameObject() : nullptr);
    Touch();
    if (!worldPositionStays) return;
    // Per axis, as far as a turned or skewed parent allows; an axis the parent flattens keeps its value.
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
    auto keep = [](float world, float parentAxis, float local) {
        float kept = parentAxis != 0 ? world / parentAxis : local;
        return std::isfinite(kept) ? kept : local;
    };
    localScale_ = {keep(worldScale.x, parentScale.x, localScale_.x), keep(worldScale.y, parentScale.y, localScale_.y),
                   keep(worldScale.z, parentScale.z, localScale_.z)};
    SetPositionAndRotation(worldPos, worldRot);
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform& Transform::GetChild(int index) const {
    return owner_->children().at(static_cast<std::size_t>(index))->transform();
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : owner_->children()) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform();
        if (Transform* found = child->transform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::uint64_t Transform::hierarchyChangeStamp() const {
    std::uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->parent()) newest = std::max(newest, t->changeStamp_);
    return newest;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
