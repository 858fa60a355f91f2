#pragma once
// How the framework keeps an object it was handed: a plain object (a system, a data component)
// by shared ownership, an engine object (a scene component, an asset) through its life token,
// since the engine owns those. A destroyed engine object reads as missing; asking costs one load,
// no cast.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "framework/core/IComponentWrapper.h"
#include "framework/core/IPoolable.h"
#include "framework/core/LifeCycle.h"

namespace Halcyra {

namespace Detail {

// A few bases the framework knows by name. An object is asked for any other interface through
// one of these that it has, so that interface must share the object with one of them.
template <class... Anchors>
struct AnchorSet {
    // The first anchor the type shows costs no cast; only an object whose type shows none is
    // asked for each in turn.
    template <class T>
    static void Find(T* object, uint8_t& index, void*& anchor) {
        uint8_t i = 0;
        if ((Take<Anchors>(object, i++, index, anchor) || ...)) return;
        i = 0;
        (void)((Try<Anchors>(object, i++, index, anchor)) || ...);
    }
    template <class X>
    static X* Cast(uint8_t index, void* anchor) {
        X* out = nullptr;
        uint8_t i = 0;
        (void)((i++ == index ? (out = dynamic_cast<X*>(static_cast<Anchors*>(anchor)), true) : false) || ...);
        return out;
    }

private:
    template <class A, class T>
    static bool Take(T* object, uint8_t i, uint8_t& index, void*& anchor) {
        if constexpr (std::is_convertible_v<T*, A*>) {
            index = i;
            anchor = static_cast<A*>(object);
            return true;
        } else {
            return false;
        }
    }
    template <class A, class T>
    static bool Try(T* object, uint8_t i, uint8_t& index, void*& anchor) {
        A* a = dynamic_cast<A*>(object);
        if (a == nullptr) return false;
        index = i;
        anchor = a;
        return true;
    }
};

using FrameworkAnchors =
    AnchorSet<Engine::Object, IDisposable, ISwitchable, IAwake, IStart, ITick, ITickFixed, ITickLate,
              IPoolable, Framework::Components::IComponentWrapper>;

}  // namespace Detail

class ObjectRef {
public:
    ObjectRef() = default;

    // Keeps a plain object alive; an engine object is referred to, not owned. Null gives an
    // empty reference.
    template <class T>
    ObjectRef(const std::shared_ptr<T>& object) {
        static_assert(!std::is_const_v<T>, "the framework calls into what it holds");
        if (!object) return;
        Describe(object.get());
        if (life_.Empty()) {
            strong_ = std::shared_ptr<void>(object, object_);
            state_ = State::Strong;
        } else {
            state_ = State::Engine;
        }
    }

    // For `this` and for engine objects (always tracked, owned or not). A plain object must already
    // be owned by a shared_ptr and reachable through weak_from_this(); otherwise the reference is
    // untracked and reads as missing.
    template <class T>
    static ObjectRef FromPointer(T* object) {
        static_assert(!std::is_const_v<T>, "the framework calls into what it holds");
        ObjectRef ref;
        if (object == nullptr) return ref;
        ref.Describe(object);
        if (!ref.life_.Empty()) {
            ref.state_ = State::Engine;
            return ref;
        }
        if constexpr (requires { object->weak_from_this(); }) {
            if (auto owner = object->weak_from_this().lock()) {
                ref.strong_ = std::shared_ptr<void>(owner, ref.object_);
                ref.state_ = State::Strong;
                return ref;
            }
        }
        ref.state_ = State::Untracked;
        return ref;
    }

    // The most-derived object while it is alive; nullptr when empty, untracked or destroyed.
    void* Get() const {
        if (state_ == State::Strong) return object_;
        if (state_ == State::Engine && life_.Alive()) return object_;
        return nullptr;
    }
    // The live object seen as X; nullptr when it is missing or is no X.
    template <class X>
    X* As() const {
        if (Get() == nullptr) return nullptr;
        return Detail::FrameworkAnchors::Cast<X>(anchorIndex_, anchor_);
    }
    explicit operator bool() const { return Get() != nullptr; }

    // The object's address, kept after an engine object died (for remove-by-identity).
    const void* Identity() const { return object_; }
    // The object's own run-time type; nullptr when empty.
    const std::type_info* Type() const { return type_; }
    bool IsEngineObject() const { return state_ == State::Engine; }
    // A non-null object that could not be kept (a plain object not owned by a shared_ptr).
    bool IsUntracked() const { return state_ == State::Untracked; }

private:
    enum class State : uint8_t { Empty, Strong, Engine, Untracked };

    template <class T>
    void Describe(T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            type_ = &typeid(*object);
            object_ = dynamic_cast<void*>(object);
            Engine::Object* engine = nullptr;
            if constexpr (std::is_base_of_v<Engine::Object, T>)
                engine = object;
            else
                engine = dynamic_cast<Engine::Object*>(object);
            if (engine != nullptr) {
                // The engine object anchors every later As<X>.
                anchorIndex_ = 0;
                anchor_ = engine;
                life_ = engine->Life();
            } else {
                Detail::FrameworkAnchors::Find(object, anchorIndex_, anchor_);
            }
        } else {
            type_ = &typeid(T);
            object_ = object;
        }
    }

    std::shared_ptr<void> strong_;
    // Set for an engine object only.
    Engine::LifeToken life_;
    void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    void* anchor_ = nullptr;
    uint8_t anchorIndex_ = 0;
    State state_ = State::Empty;
};

}  // namespace Halcyra
