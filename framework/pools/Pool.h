#pragma once
// One stack of poolable objects of one type, made by a subclass. Takes reuse the most recently
// returned instance first; an empty pool makes a new one, so the pool grows to the largest
// number ever out at once and never shrinks. An instance is held at most once: returning one
// that is idle here already changes nothing. What comes back is not reset.
#include <cstdint>
#include <type_traits>

#include "framework/core/IPoolable.h"
#include "framework/pools/IPool.h"
#include "framework/pools/PoolMark.h"

namespace Halcyra::Pools {

template <class T>
class Pool : public IPool<T> {
    static_assert(std::is_base_of_v<IPoolable, T>, "pooled objects implement IPoolable");

public:
    using Handle = typename IPool<T>::Handle;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    // Idle objects that outlive the pool (others still own them) are idle nowhere afterwards.
    ~Pool() override { _stack.Release(_idle); }

    // count times: a new instance from CreateInstance, given to ReturnInstance (the overriding
    // one, so a scene pool parks each).
    void Register(int32_t count) final {
        for (int32_t i = 0; i < count; ++i) ReturnInstance(CreateInstance());
    }
    // The top of the stack, or a new instance when it is empty (destroyed engine objects are
    // passed over); then its OnCreate.
    Handle GetInstance() override {
        Handle instance = _stack.PopLive(_idle);
        if (!Detail::IsLive(instance)) instance = CreateInstance();
        if (T* raw = RawOf(instance)) static_cast<IPoolable*>(raw)->OnCreate();
        return instance;
    }
    // Pushes the instance; null, a destroyed object or one idle here already: nothing.
    void ReturnInstance(const Handle& instance) override { Push(instance); }

    // The idle instances, newest on top.
    const Detail::IdleStack<Handle>& Stack() const { return _stack; }
    // Idle in this pool (for a marked object: in any pool).
    bool IsIdle(const T* instance) const {
        return instance != nullptr && _idle.IsIdle(Detail::KeyOf(instance));
    }

protected:
    // Makes one new instance.
    virtual Handle CreateInstance() = 0;

    // The push behind ReturnInstance, for overrides that do more; false when nothing was pushed.
    bool Push(const Handle& instance) {
        T* raw = RawOf(instance);
        if (raw == nullptr) return false;
        const Detail::IdleKey key = Detail::KeyOf(raw);
        if (!_idle.Mark(key)) return false;
        _stack.Push(instance, key);
        return true;
    }

    static T* RawOf(const Handle& handle) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            return handle.Get();
        else
            return handle.get();
    }

private:
    Detail::IdleStack<Handle> _stack;
    Detail::IdleMarks _idle;
};

}  // namespace Halcyra::Pools
