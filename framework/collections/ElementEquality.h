#pragma once
// How the collection helpers and the custom dictionary compare and null-test their elements.
//  - IsNullReference: an empty pointer, shared pointer or engine handle
//  - IsReportedNull: a set reference to an engine object that has been destroyed
//  - OwnEquals: the stored element asked whether it equals the other (values by ==, references
//    by identity, engine handles by their live target)
//  - GeneralEquals: two nulls are equal, one null is not, otherwise OwnEquals
// Engine handles are told apart by their type; the destroyed test of a pointer to a polymorphic
// type casts to Engine::Object, so the engine's object header is included here.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {
class Object;
class RefBase;
template <class T>
class Ref;
}  // namespace Engine

namespace Halcyra::Extensions::Detail {

template <class T>
struct RefTraits {
    static constexpr bool IsReference = false;
};
template <class T>
struct RefTraits<T*> {
    static constexpr bool IsReference = true;
    static const T* Target(T* p) { return p; }
};
template <class T>
struct RefTraits<std::shared_ptr<T>> {
    static constexpr bool IsReference = true;
    static const T* Target(const std::shared_ptr<T>& p) { return p.get(); }
};
template <class T>
struct RefTraits<Engine::Ref<T>> {
    static constexpr bool IsReference = true;
};

template <class T>
bool IsNullReference(const T& value) {
    if constexpr (!RefTraits<T>::IsReference) {
        (void)value;
        return false;
    } else if constexpr (std::is_base_of_v<Engine::RefBase, T>) {
        return value.Raw() == nullptr;
    } else {
        return value == nullptr;
    }
}

// True only for an engine object whose reference is set but which the engine has destroyed.
template <class T>
bool IsReportedNull(const T& value) {
    if constexpr (!RefTraits<T>::IsReference) {
        (void)value;
        return false;
    } else if constexpr (std::is_base_of_v<Engine::RefBase, T>) {
        return value.Raw() != nullptr && !value.IsAlive();
    } else {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<decltype(RefTraits<T>::Target(value))>>;
        const auto* target = RefTraits<T>::Target(value);
        if (target == nullptr) return false;
        if constexpr (std::is_base_of_v<Engine::Object, Pointee>) {
            return target->IsDestroyed();
        } else if constexpr (std::is_polymorphic_v<Pointee>) {
            const auto* object = dynamic_cast<const Engine::Object*>(target);
            return object != nullptr && object->IsDestroyed();
        } else {
            return false;
        }
    }
}

template <class T>
bool IsNullOrDestroyed(const T& value) {
    return IsNullReference(value) || IsReportedNull(value);
}

template <class T>
bool OwnEquals(const T& stored, const T& other) {
    return stored == other;
}

template <class T>
bool GeneralEquals(const T& a, const T& b) {
    const bool aNull = IsNullReference(a);
    const bool bNull = IsNullReference(b);
    if (aNull || bNull) return aNull && bNull;
    return OwnEquals(a, b);
}

}  // namespace Halcyra::Extensions::Detail
