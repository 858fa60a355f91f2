#pragma once
// Pool interfaces. IPool<> is the marker every pool shape shares (a class template cannot share
// the plain name); IPool<T> is a pool of one type, IScenePool<T> a pool of template copies.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Halcyra::Pools {

// How a pool holds what it keeps: engine objects through a Ref (the engine owns them), plain
// objects by shared ownership.
template <class T>
using PoolHandle =
    std::conditional_t<std::is_base_of_v<Engine::Object, T>, Engine::Ref<T>, std::shared_ptr<T>>;

template <class T = void>
class IPool;

template <>
class IPool<void> {
public:
    virtual ~IPool() = default;
};

template <class T>
class IPool : public virtual IPool<> {
public:
    using Handle = PoolHandle<T>;
    // Makes count new instances and keeps them idle; nothing for a count below 1.
    virtual void Register(int32_t count) = 0;
    // An idle instance (the newest first) or a new one, taken into use.
    virtual Handle GetInstance() = 0;
    // Keeps the instance for the next take; one that is idle here already changes nothing.
    virtual void ReturnInstance(const Handle& instance) = 0;
};

template <class T>
class IScenePool : public virtual IPool<> {
public:
    // Makes a stack for the template (when it has none) and count idle copies on it.
    virtual void Register(const T* instance, int32_t count) = 0;
    // A copy of the template, taken into use; null for a template never registered.
    virtual Engine::Ref<T> GetInstance(const T* instance) = 0;
    // Puts a copy back on its template's stack and parks it.
    virtual void ReturnInstance(T* instance) = 0;
};

}  // namespace Halcyra::Pools
