#pragma once
// A Pool<T> of scene components whose idle instances wait, deactivated, under a parent
// transform. Taking detaches the instance to its scene's root (keeping its world pose) and
// activates it; returning parks it under the parent (keeping its world pose), deactivates it,
// then pushes it.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/pools/Pool.h"

namespace Halcyra::Pools {

template <class T>
class SimpleScenePool : public Pool<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "a scene pool keeps scene components");

public:
    using Handle = typename Pool<T>::Handle;

    // Idle instances wait under parent; a destroyed parent parks them at the scene root.
    explicit SimpleScenePool(Engine::Transform* parent) : _parent(parent) {}

    // The Pool<T> take (with OnCreate), then the detach to the scene root, then the activation.
    Handle GetInstance() override {
        Handle instance = Pool<T>::GetInstance();
        if (T* raw = instance.Get()) {
            raw->transform()->SetParent(nullptr, true);
            raw->gameObject()->SetActive(true);
        }
        return instance;
    }
    // Parks, then pushes. A destroyed instance or one idle here already: nothing at all.
    void ReturnInstance(const Handle& instance) override {
        T* raw = instance.Get();
        if (raw == nullptr || this->IsIdle(raw)) return;
        raw->transform()->SetParent(_parent.Get(), true);
        raw->gameObject()->SetActive(false);
        Pool<T>::ReturnInstance(instance);
    }

protected:
    Engine::Ref<Engine::Transform> _parent;
};

}  // namespace Halcyra::Pools
