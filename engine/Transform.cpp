#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

namespace {

float Flush(float v) { return std::isfinite(v) ? v : 0.0f; }
Vector3 Flush(Vector3 v) { return {Flush(v.x), Flush(v.y), Flush(v.z)}; }

// A scale so thin that its reciprocal overflows counts as flat: an infinity would turn to NaN later.
float Reciprocal(float scale) { return scale != 0 ? Flush(1.0f / scale) : 0.0f; }

// Never destroyed, so a transform changed while other statics are torn down still finds it.
std::vector<Transform*>& StaleQueue() {
    static auto* queue = new std::vector<Transform*>;
    return *queue;
}

}  // namespace

// Scale, then rotate, then translate; the columns are the rotated axes times their scale.
// Inline here: every settle of a moved subtree runs these.
inline Transform::Frame Transform::Frame::Local(Vector3 p, Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {Vector3{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)} * s.x,
            Vector3{2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)} * s.y,
            Vector3{2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)} * s.z, p};
}

// The inverse of Local with flattened axes mapped to 0: the transposed rotation, each row
// divided by its axis's scale, then the position taken off.
Transform::Frame Transform::Frame::LocalInverse(Vector3 p, Quaternion q, Vector3 s) {
    const Frame r = Local({}, q, Vector3::one());
    const Vector3 k{Reciprocal(s.x), Reciprocal(s.y), Reciprocal(s.z)};
    Frame inv{Vector3::Scale({r.x.x, r.y.x, r.z.x}, k), Vector3::Scale({r.x.y, r.y.y, r.z.y}, k),
                         Vector3::Scale({r.x.z, r.y.z, r.z.z}, k), {}};
    inv.origin = -inv.Turn(p);
    return inv;
}

inline Transform::Frame Transform::Frame::operator*(const Frame& inner) const {
    return {Turn(inner.x), Turn(inner.y), Turn(inner.z), Apply(inner.origin)};
}

Matrix4x4 Transform::Frame::ToMatrix() const {
    Matrix4x4 m;
    const Vector3* columns[] = {&x, &y, &z, &origin};
    for (int col = 0; col < 4; ++col) {
        m(0, col) = columns[col]->x;
        m(1, col) = columns[col]->y;
        m(2, col) = columns[col]->z;
    }
    return m;
}

// Walks up while `pending` holds and works top down from the highest such ancestor, whose parent
// is settled. Batches keep a deep chain off the stack and the heap; each pass settles one batch.
template <class Pending, class Work>
void Transform::TopDown(Pending pending, Work work) const {
    constexpr int kBatch = 32;
    while (pending(*this)) {
        const Transform* path[kBatch];
        int count = 0;
        for (const Transform* t = this; t && pending(*t); t = t->parent()) path[count++ % kBatch] = t;
        for (int i = 1; i <= std::min(count, kBatch); ++i) work(*path[(count - i) % kBatch]);
    }
}

void Transform::Settle() const {
    TopDown([](const Transform& t) { return (t.flags_ & kStale) != 0; },
            [](const Transform& t) { t.SettleWorld(); });
}

void Transform::SettleWorld() const {
    flags_ = 0;
    if (!world_) return;  // a root's world values are its own
    World& w = *world_;
    const Transform* p = w.parent;
    const Frame local = LocalFrame();
    if (p->world_) {
        const World& above = *p->world_;
        w.frame = above.frame * local;
        w.rotation = above.rotation * localRotation_;
        w.lossyScale = Vector3::Scale(above.lossyScale, localScale_);
    } else {
        w.frame = p->LocalFrame() * local;
        w.rotation = p->localRotation_ * localRotation_;
        w.lossyScale = Vector3::Scale(p->localScale_, localScale_);
    }
    if (p->stamp_ > stamp_) stamp_ = p->stamp_;
}

// Children only. A kept inverse implies a settled world pose and a kept inverse above (or a
// root): marking stale drops both.
const Transform::Frame& Transform::Inverse() const {
    Settled();
    TopDown([](const Transform& t) { return t.world_ && !(t.flags_ & kInverseKept); },
            [](const Transform& t) { t.SettleInverse(); });
    return *world_->inverse;
}

void Transform::SettleInverse() const {
    std::unique_ptr<Frame>& inverse = world_->inverse;
    if (!inverse) inverse = std::make_unique<Frame>();
    const Transform& p = *world_->parent;
    const Frame above =
        p.world_ ? *p.world_->inverse : Frame::LocalInverse(p.localPosition_, p.localRotation_, p.localScale_);
    const Frame f = Frame::LocalInverse(localPosition_, localRotation_, localScale_) * above;
    *inverse = {Flush(f.x), Flush(f.y), Flush(f.z), Flush(f.origin)};
    flags_ |= kInverseKept;
}

void Transform::MarkSubtreeStale() {
    flags_ = kStale;
    if (owner_->children().empty()) return;
    std::vector<Transform*>& queue = StaleQueue();
    queue.push_back(this);
    while (!queue.empty()) {
        const Transform* t = queue.back();
        queue.pop_back();
        for (const auto& child : t->owner_->children()) {
            Transform& c = child->transform();
            if (c.flags_ & kStale) continue;  // and so is everything below it
            c.flags_ = kStale;
            queue.push_back(&c);  // one look at each object's children, when it is taken off
        }
    }
}

void Transform::SetParentLink(Transform* parent) {
    if (!parent) {
        world_.reset();  // a root reads its local values
    } else if (world_) {
        world_->parent = parent;
    } else {
        world_ = std::make_unique<World>(parent);
    }
    Touch();  // the world values are worked out again on the next read, below as well
}

void Transform::SetWorldPosition(Vector3 world) { localPosition_ = world_->parent->InverseTransformPoint(world); }

void Transform::SetRotation(Quaternion world) {
    localRotation_ = KeepUnit(world_ ? world_->parent->rotation().inverse() * world : world);
    Touch();
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    if (world_) return Flush(Inverse().Apply(world));
    // A root needs no kept inverse: its own values are as quick.
    Vector3 v = localRotation_.inverse() * (world - localPosition_);
    return Flush(Vector3::Scale(v, {Reciprocal(localScale_.x), Reciprocal(localScale_.y), Reciprocal(localScale_.z)}));
}

Matrix4x4 Transform::localToWorldMatrix() const { return (world_ ? Settled().frame : LocalFrame()).ToMatrix(); }

Matrix4x4 Transform::worldToLocalMatrix() const {
    return (world_ ? Inverse() : Frame::LocalInverse(localPosition_, localRotation_, localScale_)).ToMatrix();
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

int Transform::GetSiblingIndex() const {
    const Transform* p = parent();
    const auto& siblings = p ? p->owner_->children() : owner_->scene().rootObjects();
    auto it = std::ranges::find_if(siblings, [this](const auto& go) { return go.get() == owner_; });
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    Transform* p = parent();
    if (!p) return;
    auto& siblings = p->owner_->ownChildren();
    auto from = std::ranges::find_if(siblings, [this](const auto& go) { return go.get() == owner_; });
    auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < to) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
}

void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0).SetParent(nullptr);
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

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace engine
