#pragma once
// A component on a scene object, with the engine's life-cycle callbacks:
// Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Transform;

namespace Detail {
// One address per component type, so a lookup by an exact type compares a key before it casts.
template <class T>
inline char kComponentTypeTag = 0;
template <class T>
constexpr const void* ComponentTypeKey() {
    return &kComponentTypeTag<T>;
}
}  // namespace Detail

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and has not woken; it keeps the enabled flag.
    Component(const Component& other);
    ~Component() override;

    SceneObject* GetSceneObject() const { return owner_; }
    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;

    // Setting the value it already has does nothing; a change runs OnEnable or OnDisable
    // when the object is active in hierarchy.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledCalled_; }
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }
    // Destroy was called on it or its object; it gets no more callbacks or routine steps.
    bool PendingDestroy() const { return pendingDestroy_; }

    // Lower runs first within each kind of callback. Read once, when the component is added.
    virtual int ExecutionOrder() const { return 0; }

    // The same component type on the same object; null when detached.
    template <class T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as not needing the callback, so the loop skips it.
    // Overrides must not call them.
    virtual void FixedUpdate() { wantsFixed_ = false; }
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    void RequestDestroy() override;

private:
    friend class SceneObject;
    friend class World;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    // The key of its own type, set where that type is known (adding, copying); null otherwise,
    // and lookups then cast.
    const void* typeKey_ = nullptr;
    int order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool pendingDestroy_ = false;
    bool inStartQueue_ = false;
    bool wantsFixed_ = true;
    bool wantsUpdate_ = true;
    bool wantsLate_ = true;
};

}  // namespace Engine
