#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/SlabAllocator.h"
#include "engine/Vector3.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object, local to its parent. World values are cached
/// and worked out again on the first read after this transform or an ancestor changed.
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

    /// World-space values: constant time while nothing above has changed since the last read; the
    /// first read after a change settles the stale ancestors on the way, for all their descendants.
    Vector3 position() const { return world_ ? Settled().frame.origin : localPosition_; }
    void SetPosition(Vector3 world) {
        if (world_) {
            SetWorldPosition(world);
        } else {
            localPosition_ = world;
        }
        Touch();
    }
    Quaternion rotation() const { return world_ ? Settled().rotation : localRotation_; }
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const { return world_ ? Settled().lossyScale : localScale_; }
    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const {
        return world_ ? Settled().frame.Apply(local) : localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    }
    /// An axis some level flattens (a zero scale, or one too thin to divide by) comes back as 0.
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Every level's scale, rotation and position in turn, so a non-uniform scale above a rotation
    /// shears as the level-by-level maths does.
    Matrix4x4 localToWorldMatrix() const;
    /// The inverse of localToWorldMatrix, flattened axes mapping to 0; kept once asked for.
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 world) { SetPosition(position() + world); }
    void LookAt(Vector3 worldTarget);

    Transform* parent() const { return world_ ? world_->parent : nullptr; }
    /// Re-parents the object (null: to the scene root), keeping its world position, rotation and
    /// (per axis) scale when asked. On an axis the new parent flattens (a zero scale, or one too thin
    /// to divide by) the object keeps its local scale and its position lands on the parent's plane.
    /// Parenting under the object itself or one of its children is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    /// Place among the parent's children; a root's is its place among the scene's roots.
    int GetSiblingIndex() const;
    /// Moves the object to `index` among its parent's children (clamped to the last place); the
    /// order of the scene's roots is the order they became roots and stays as it is.
    void SetSiblingIndex(int index);
    /// Makes every child a root, keeping its world pose.
    void DetachChildren();
    /// Child by name; "a/b" walks down a path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// The newest change stamp of this transform and its ancestors. A transform's stamp rises
    /// whenever its local values or its parent change and never falls, so a caller keeping the
    /// value it last saw learns whether the world pose may have moved; physics skips the rest.
    /// Constant time once the world pose is settled (a read settles it).
    std::uint64_t hierarchyChangeStamp() const {
        if (world_) Settled();
        return stamp_;
    }

private:
    friend class GameObject;

    /// An affine map as its three axis columns and origin.
    struct Frame {
        Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin;
        Vector3 Apply(Vector3 p) const { return origin + Turn(p); }
        Vector3 Turn(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
        /// This map after `inner`.
        Frame operator*(const Frame& inner) const;
        static Frame Local(Vector3 p, Quaternion q, Vector3 s);
        static Frame LocalInverse(Vector3 p, Quaternion q, Vector3 s);
        Matrix4x4 ToMatrix() const;
    };
    /// A child's parent and world values; a root's are its local ones and need no copy.
    struct World {
        OUTPOST_SLAB_ALLOCATED
        explicit World(Transform* p) : parent(p) {}
        Transform* parent;
        Frame frame;
        Quaternion rotation;
        Vector3 lossyScale = Vector3::one();
        std::unique_ptr<Frame> inverse;  // only for the few asked to map back
    };
    enum Flags : std::uint8_t { kStale = 1, kInverseKept = 2 };

    /// A child's settled world values (its stamp settled alongside).
    const World& Settled() const {
        if (flags_ & kStale) Settle();
        return *world_;
    }
    Frame LocalFrame() const { return Frame::Local(localPosition_, localRotation_, localScale_); }
    void Settle() const;
    void SettleWorld() const;
    const Frame& Inverse() const;
    void SettleInverse() const;
    template <class Pending, class Work>
    void TopDown(Pending pending, Work work) const;
    void SetWorldPosition(Vector3 world);
    // A fresh stamp is newer than every other, so it is the hierarchy's newest for the subtree too.
    void Touch() {
        stamp_ = ++lastStamp_;
        if (!(flags_ & kStale)) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    // Each product of rotations is a little off unit length, and turning by a step every frame adds
    // that up; a stored rotation is pulled back once the drift shows.
    static Quaternion KeepUnit(Quaternion r) {
        float lengthSquared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
        return std::abs(lengthSquared - 1.0f) > 1e-5f ? r.normalized() : r;
    }

    /// Links this transform under `parent` (null: makes it a root); the object's lists are the caller's.
    void SetParentLink(Transform* parent);

    // The object, local values, stamp and flags fill 64 bytes. A child's parent (its transform
    // rather than its object, so world values need no visit to objects) and world values live
    // aside: a root carries neither. A stale transform's descendants are all stale, so marking
    // stops at a stale child.
    GameObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // Settled: the newest of its own and its ancestors' changes; 56 bits outlast any session.
    mutable std::uint64_t stamp_ : 56 = 0;
    mutable std::uint64_t flags_ : 8 = kStale;
    mutable std::unique_ptr<World> world_;  // children only
    static inline std::uint64_t lastStamp_ = 0;  // main thread only, as are transforms
};

}  // namespace engine
