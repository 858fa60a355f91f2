/*
 * Computes world poses on demand by walking up the parents, since only local values are stored.
 * World setters convert into the parent's space and go through the local setters, which count the
 * write and put a watched transform in its list. Its slot then points at its entry until a drain,
 * unwatch or close resets it. Hierarchy calls go through the scene object; without one, a
 * transform acts as a root with no children.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
// A scale of 0 on an axis has no inverse, so that axis yields 0 instead of infinity or NaN: 6 / 2
// gives 3, 6 / 0 gives 0.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Transform* ParentOf(const Transform* t) {
    auto* o = t->gameObject();
    return o && o->Parent() ? o->Parent()->transform() : nullptr;
}
}  // namespace

// ---- change marks ----

namespace Detail {

TransformWatch::~TransformWatch() { Close(); }

void TransformWatch::Watch(Transform& t, const std::shared_ptr<TransformWatch>& list) {
    // Watching the same list again must keep the slot, or a transform already listed would be
    // listed twice.
    if (t.watch_ == list) return;
    Unwatch(t);
    t.watch_ = list;
}

void TransformWatch::Unwatch(Transform& t) {
    // The entry is nulled, not erased, because other transforms hold indices into the vector: with
    // slots 0, 1 and 2 in use, erasing 1 would make slot 2 wrong.
    if (t.watch_ && t.watchSlot_ >= 0 && t.watch_->open_)
        t.watch_->written_[static_cast<size_t>(t.watchSlot_)] = nullptr;
    t.watch_.reset();
    t.watchSlot_ = -1;
}

bool TransformWatch::Watches(const Transform& t) const { return t.watch_.get() == this; }

void TransformWatch::Drain(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : written_)
        if (t) {
            // With the slot back at -1, the next write lists the transform again.
            t->watchSlot_ = -1;
            out.push_back(t);
        }
    written_.clear();
}

void TransformWatch::Close() {
    // Watched transforms share ownership of this list and can outlive its user, so their slots are
    // reset here and open_ tells them to let go.
    for (Transform* t : written_)
        if (t) t->watchSlot_ = -1;
    written_.clear();
    open_ = false;
}

}  // namespace Detail

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
    if (watch_) Detail::TransformWatch::Unwatch(*this);
}

void Transform::Enlist() {
    // The list's owner has gone: forget it.
    if (!watch_->open_) {
        watch_.reset();
        return;
    }
    // The size before the push is the new entry's index.
    watchSlot_ = static_cast<int32_t>(watch_->written_.size());
    watch_->written_.push_back(this);
}

// ---- pose ----

Vector3 Transform::Position() const {
    Transform* p = ParentOf(this);
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = ParentOf(this);
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    Transform* p = ParentOf(this);
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = ParentOf(this);
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? Quaternion::Inverse(p->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    Transform* p = ParentOf(this);
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), local (1,
    // 0, 0) becomes (7, 0, 0) in the parent.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    Transform* p = ParentOf(this);
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = ParentOf(this);
    // The steps of TransformPoint are undone in reverse, outermost parent first: (7, 0, 0) less
    // (5, 0, 0) is (2, 0, 0), and divided by scale 2 is (1, 0, 0).
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Position is left out, as a vector has no origin, but scale still applies, unlike in
    // TransformDirection.
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    Transform* p = ParentOf(this);
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Transform* p = ParentOf(this);
    Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation_) * inParent;
    return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned: at (3, 0, 0), 180 degrees about the up axis through (1,
    // 0, 0) leads to (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - Position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::Parent() const { return ParentOf(this); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (auto* o = gameObject()) o->SetParent(parent ? parent->gameObject() : nullptr, keepWorld);
}

int Transform::ChildCount() const { return gameObject() ? gameObject()->ChildCount() : 0; }

Transform* Transform::GetChild(int index) const {
    auto* c = gameObject() ? gameObject()->GetChild(index) : nullptr;
    return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
    if (gameObject()) gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        // For "arm/hand" the first part is "arm" and start moves to 4; the second runs to the end
        // of the path.
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        // The first match is final, with no backtracking: if only the second of two children named
        // "a" has a "b", "a/b" gives null.
        for (int i = 0; i < cur->ChildCount(); ++i)
            if (auto* c = cur->GetChild(i); c && c->Name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* parent) const {
    // The walk starts at this transform, so it counts as a child of itself; a null parent gives
    // false.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == parent) return true;
    return false;
}

}  // namespace Engine
