#pragma once
// Copies of templates (scene objects or scene components), one stack per template, made by the
// engine under a parent transform. Every copy the pool makes is recorded against its template's
// key, so a copy goes back on the right stack from the copy alone. Copies are never destroyed by
// the pool; a copy destroyed with its scene is passed over when its turn comes.
#include <cstdint>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/IPoolable.h"
#include "framework/core/KeyTable.h"
#include "framework/pools/IPool.h"
#include "framework/pools/PoolMark.h"

namespace Halcyra::Pools {

template <class T>
class ScenePool : public IScenePool<T> {
    static_assert(std::is_base_of_v<Engine::Object, T>, "a scene pool keeps engine objects");

public:
    // Copies are made, and idle copies wait, under parent.
    explicit ScenePool(Engine::Transform* parent) : parent(parent) {}
    ScenePool(const ScenePool&) = delete;
    ScenePool& operator=(const ScenePool&) = delete;
    ~ScenePool() override = default;

    // A stack for the template's key (registering twice adds to one stack), then count new copies
    // on it. A count of 0 only makes the stack.
    void Register(const T* objInstance, int32_t count) final {
        const int32_t key = GetId(objInstance);
        _cachedObjects[key];
        for (int32_t i = 0; i < count; ++i) {
            Engine::Ref<T> copy = CreateInstance(objInstance);
            T* raw = copy.Get();
            if (raw == nullptr) continue;
            const Detail::IdleKey idle = Detail::KeyOf(raw);
            if (!_idle.Mark(idle)) continue;
            // Looked up again: a copy waking may have registered another template.
            if (auto* stack = _cachedObjects.Find(key)) stack->Push(std::move(copy), idle);
        }
    }

    // Null for a template never registered. Otherwise the newest idle copy, or a new one when
    // none is left; then its OnCreate (when it is poolable) and GetStuff.
    Engine::Ref<T> GetInstance(const T* objInstance) final {
        const int32_t key = GetId(objInstance);
        auto* stack = _cachedObjects.Find(key);
        if (stack == nullptr) return {};
        Engine::Ref<T> copy = stack->PopLive(_idle);
        if (!copy) copy = CreateInstance(objInstance);
        T* raw = copy.Get();
        if (raw == nullptr) return {};
        if constexpr (std::is_base_of_v<IPoolable, T>) {
            static_cast<IPoolable*>(raw)->OnCreate();
        } else if constexpr (!std::is_final_v<T>) {
            if (auto* poolable = dynamic_cast<IPoolable*>(raw)) poolable->OnCreate();
        }
        GetStuff(raw);
        return copy;
    }

    // Onto the stack of the template the copy was made from (or of its own key), unless it is
    // idle already, in which case nothing at all happens; then ReturnStuff parks it. An object
    // with no stack is parked but not kept; a missing or destroyed one is not kept.
    void ReturnInstance(T* objInstance) final {
        const int32_t key = GetId(objInstance);
        const int32_t* made = _cachedIds.Find(key);
        const int32_t templateKey = made != nullptr ? *made : key;
        if (auto* stack = _cachedObjects.Find(templateKey);
            stack != nullptr && Engine::IsAlive(objInstance)) {
            const Detail::IdleKey idle = Detail::KeyOf(objInstance);
            if (!_idle.Mark(idle)) return;
            stack->Push(Engine::Ref<T>(objInstance), idle);
        }
        ReturnStuff(objInstance);
    }

    // Idle copies of the template (dead ones included until they are passed over); 0 unregistered.
    size_t IdleCount(const T* objInstance) const {
        const auto* stack = _cachedObjects.Find(GetId(objInstance));
        return stack == nullptr ? 0 : stack->Count();
    }
    bool IsRegistered(const T* objInstance) const { return _cachedObjects.Contains(GetId(objInstance)); }
    bool IsIdle(const T* instance) const {
        return Engine::IsAlive(instance) && _idle.IsIdle(Detail::KeyOf(instance));
    }

protected:
    // Prepares a copy that is handed out.
    virtual void GetStuff(T* instance) { (void)instance; }
    // The key of an object: by default the type key of T, whatever the object.
    virtual int32_t GetId(const T* instance) const {
        (void)instance;
        return Extensions::HashCodeTypeTool::GetCachedHashCode<T>();
    }
    // Parks a copy.
    virtual void ReturnStuff(T* instance) { (void)instance; }

    Engine::Ref<Engine::Transform> parent;

private:
    // A copy of the template under parent, recorded against the template and parked.
    Engine::Ref<T> CreateInstance(const T* instance) {
        if (instance == nullptr || instance->IsDestroyed()) return {};
        Engine::Ref<T> copy;
        if constexpr (std::is_same_v<T, Engine::SceneObject>)
            copy = Engine::Instantiate(instance, parent.Get());
        else
            copy = Engine::Ref<T>(Engine::Instantiate(instance, parent.Get()));
        T* raw = copy.Get();
        if (raw == nullptr) return {};
        _cachedIds[GetId(raw)] = GetId(instance);
        ReturnStuff(raw);
        return copy;
    }

    Halcyra::Detail::KeyTable<Detail::IdleStack<Engine::Ref<T>>> _cachedObjects;
    Halcyra::Detail::KeyTable<int32_t> _cachedIds;
    Detail::IdleMarks _idle;
};

}  // namespace Halcyra::Pools
