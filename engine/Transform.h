#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/Quaternion.h"
#include "engine/SlabAllocator.h"
#include "engine/Vector3.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object, local to its parent.
class Transform {
public:
    OUTPOST_SLAB_ALLOCATED
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) {
        localRotation_ = KeepUnit(r);
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    /// World-space values; each walks up the parents.
    Vector3 position() const { return parent_ ? WorldPosition() : localPosition_; }
    void SetPosition(Vector3 world) {
        if (parent_) {
            SetWorldPosition(world);
        } else {
            localPosition_ = world;
        }
        Touch();
    }
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 world) { SetPosition(position() + world); }
    void LookAt(Vector3 worldTarget);

    Transform* parent() const { return parent_; }
    /// Re-parents the object (null: to the scene root), keeping its world position, rotation and
    /// (per axis) scale when asked. On an axis the new parent flattens (a zero scale, or one too thin
    /// to divide by) the object keeps its local scale and its position lands on the parent's plane.
    /// Parenting under the object itself or one of its children is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    /// Child by name; "a/b" walks down a path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// The newest change stamp of this transform and its ancestors. A transform's stamp rises
    /// whenever its local values or its parent change and never falls, so a caller keeping the
    /// value it last saw learns whether the world pose may have moved; physics skips the rest.
    std::uint64_t hierarchyChangeStamp() const;

private:
    friend class GameObject;

    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 world);
    void Touch() { changeStamp_ = ++lastStamp_; }

    // Each product of rotations is a little off unit length, and turning by a step every frame adds
    // that up; a stored rotation is pulled back once the drift shows.
    static Quaternion KeepUnit(Quaternion r) {
        float lengthSquared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
        return std::abs(lengthSquared - 1.0f) > 1e-5f ? r.normalized() : r;
    }

    // The parent's transform rather than the object's parent, so a root's world values need no
    // visit to its object.
    Transform* parent_ = nullptr;
    GameObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::uint64_t changeStamp_ = 0;
    static inline std::uint64_t lastStamp_ = 0;  // main thread only, as are transforms
};

}  // namespace engine
