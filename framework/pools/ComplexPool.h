#pragma once
// One stack per type of plain object, keyed by the type key of the type the caller names (not the
// object's own run-time type): an object returned as its base type is handed out only for that
// base type. Takes reuse the newest idle object and call no OnCreate; an empty stack makes a new
// object. An object is held at most once: returning one that is idle already changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/KeyTable.h"
#include "framework/pools/PoolMark.h"

namespace Halcyra::Pools {

// The untyped face of a complex pool. Its typed operations are templates, which C++ cannot make
// virtual, so they live on ComplexPool.
class IComplexPool {
public:
    virtual ~IComplexPool() = default;
    // Forgets every stack with its idle objects.
    virtual void Clear() = 0;
};

class ComplexPool : public IComplexPool, public std::enable_shared_from_this<ComplexPool> {
public:
    using Stack = Detail::IdleStack<std::shared_ptr<void>>;

    ComplexPool(const ComplexPool&) = delete;
    ComplexPool& operator=(const ComplexPool&) = delete;
    ~ComplexPool() override;

    // The newest idle object kept under T, or a new T; then GetStuff. No OnCreate is called.
    template <class T>
    std::shared_ptr<T> GetInstance() {
        std::shared_ptr<T> instance = std::static_pointer_cast<T>(Take(Key<T>()));
        if (!instance) instance = CreateInstance<T>();
        GetStuff<T>(instance.get());
        return instance;
    }
    // Makes the stack of T's key when missing and pushes count new objects on it. The given
    // instance only serves for the key (it may be null) and is not pooled.
    template <class T>
    void Register(const std::shared_ptr<T>& instance, int32_t count) {
        const int32_t key = GetId<T>(instance);
        _instances[key];
        for (int32_t i = 0; i < count; ++i) Put(key, CreateInstance<T>());
    }
    // Keeps the object under the key of T (the stack is made when missing), then ReturnStuff.
    // Null, or an object idle already: nothing.
    template <class T>
    void ReturnInstance(std::shared_ptr<T> instance) {
        T* raw = instance.get();
        if (raw == nullptr || !Put(Key<T>(), std::move(instance))) return;
        ReturnStuff<T>(raw);
    }
    void Clear() final;

    // The newest idle object kept under the key, no longer idle; null when there is none. The
    // pointer is the object seen as the type the key belongs to.
    std::shared_ptr<void> Take(int32_t key);

    // Idle objects under a key or a type.
    size_t Count(int32_t key) const;
    template <class T>
    size_t Count() const {
        return Count(Key<T>());
    }
    template <class T>
    bool IsIdle(const T* instance) const {
        return instance != nullptr && _idle.IsIdle(Detail::KeyOf(instance));
    }
    // Every stack by key.
    const Halcyra::Detail::KeyTable<Stack>& Instances() const { return _instances; }

protected:
    ComplexPool();

    // The hooks: nothing to prepare or park; a new T made without arguments; the key of T.
    template <class T>
    void GetStuff(T* instance) {
        (void)instance;
    }
    template <class T>
    void ReturnStuff(T* instance) {
        (void)instance;
    }
    template <class T>
    std::shared_ptr<T> CreateInstance() {
        static_assert(std::is_default_constructible_v<T>, "pooled objects are made without arguments");
        return std::make_shared<T>();
    }
    template <class T>
    int32_t GetId(const std::shared_ptr<T>& instance) const {
        (void)instance;
        return Key<T>();
    }

private:
    template <class T>
    static int32_t Key() {
        return Extensions::HashCodeTypeTool::GetCachedHashCode<T>();
    }
    template <class T>
    bool Put(int32_t key, std::shared_ptr<T> instance) {
        const Detail::IdleKey idle = Detail::KeyOf(instance.get());
        if (!_idle.Mark(idle)) return false;
        // Converted as T: the stored pointer is the T inside the object.
        _instances[key].Push(std::shared_ptr<void>(std::move(instance)), idle);
        return true;
    }

    Halcyra::Detail::KeyTable<Stack> _instances;
    Detail::IdleMarks _idle;
};

}  // namespace Halcyra::Pools
