#pragma once
// Position, rotation and scale of a scene object relative to its parent, with the world-space
// conversions. The hierarchy itself lives on SceneObject; the calls here forward to it.
//
// Change marks: every write of the pose (local or world position, rotation, Euler angles, scale,
// and a new parent) bumps the transform's Version, and lists a watched transform once in its
// TransformWatch, so a system that mirrors poses (physics) visits only what was written since it
// last looked, and expands each entry to the watched part of its subtree itself. Both cost O(1)
// per write whatever the depth of the hierarchy.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

class Transform;

namespace Detail {

// Engine-internal: the transforms one system watches, each listed once at its first write since
// the system last drained the list. A transform is in at most one list; its children are not
// listed when it moves (the system walks down from it). Main thread only.
class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    // From now on t's writes are listed here; a list t was in before forgets it.
    static void Watch(Transform& t, const std::shared_ptr<TransformWatch>& list);
    static void Unwatch(Transform& t);
    bool Watches(const Transform& t) const;
    // Hands over the transforms written since the last drain, each once, in the order of their
    // first write; transforms destroyed or unwatched meanwhile are left out.
    void Drain(std::vector<Transform*>& out);
    // The owner is going away: nothing is listed any more, and the transforms drop the list at
    // their next write.
    void Close();

private:
    friend class Engine::Transform;
    std::vector<Transform*> written_;
    bool open_ = true;
};

}  // namespace Detail

class Transform : public Component {
public:
    Transform() = default;
    // A copy has the same local pose, version 0 and no watch.
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Written(); }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; Written(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Written(); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    enum class Space { Self, World };
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Translate(Vector3 delta, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
    void LookAt(const Transform& target, Vector3 up = Vector3::Up()) { LookAt(target.Position(), up); }

    // Hierarchy, forwarded to the scene object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // The first child with this exact name, or a path "a/b/c" of such names; null when absent.
    Transform* Find(const std::string& path) const;
    Transform* Root() const;
    bool IsChildOf(const Transform* parent) const;

    // Counts the writes of this transform's own pose, scale and parent (wrapping); a moved
    // ancestor does not change it. Equal values mean nothing wrote this transform in between.
    uint32_t Version() const { return version_; }
    // Marks the pose as written without changing a value or telling subclasses: for changes to
    // what the pose is relative to (SetParent calls it, whether or not the world pose is kept).
    void MarkChanged() { Mark(); }

protected:
    // Lets subclasses (rect transforms) know the pose changed.
    virtual void Changed() {}
    // Lets subclasses know the object now hangs under another parent (SetParent calls it before a
    // kept world pose is written back), whether or not the local values stay.
    virtual void ParentChanged() {}

private:
    friend class Detail::TransformWatch;
    friend class SceneObject;
    void Mark() {
        ++version_;
        if (watch_ && watchSlot_ < 0) Enlist();
    }
    void Written() {
        Mark();
        Changed();
    }
    void Enlist();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    uint32_t version_ = 0;
    int32_t watchSlot_ = -1;  // index in watch_'s list while listed there
    std::shared_ptr<Detail::TransformWatch> watch_;
};

}  // namespace Engine
