#pragma once
// How a bus holds a listener: weakly. A listener that has been destroyed (an engine object) or
// released by its owners reads as gone; the bus passes over it, drops it and never calls it.
// An engine object is followed through its life token, as Engine::Ref follows it; any other
// listener must be owned by a shared_ptr (systems are), so `this` can be handed over.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/events/IListen.h"

namespace Halcyra {

class ListenerHandle {
public:
    // What tells one listener from another: for an engine object its Object address, for any
    // other listener its IListen<> address.
    using Identity = uintptr_t;

    ListenerHandle() = default;

    // From `this`: an engine object, or an object reachable through weak_from_this(). Anything
    // else gives an untracked handle, which a bus refuses.
    template <class L>
    static ListenerHandle Of(L* listener) {
        static_assert(std::is_convertible_v<L*, IListen<>*>, "a listener implements IListen<T>");
        ListenerHandle handle;
        if (listener == nullptr) return handle;
        if (Engine::Object* engine = EngineObjectOf(listener)) {
            handle.identity_ = reinterpret_cast<Identity>(engine);
            handle.life_ = engine->Life();
            return handle;
        }
        handle.identity_ = reinterpret_cast<Identity>(static_cast<IListen<>*>(listener));
        if constexpr (requires { listener->weak_from_this(); }) handle.owner_ = listener->weak_from_this();
        return handle;
    }
    template <class L>
    static ListenerHandle Of(const std::shared_ptr<L>& listener) {
        ListenerHandle handle = Of(listener.get());
        if (listener && handle.life_.Empty()) handle.owner_ = listener;
        return handle;
    }
    // The identity a handle made from this listener has; 0 for null.
    template <class L>
    static Identity IdentityOf(L* listener) {
        static_assert(std::is_convertible_v<L*, IListen<>*>, "a listener implements IListen<T>");
        if (listener == nullptr) return 0;
        if (Engine::Object* engine = EngineObjectOf(listener)) return reinterpret_cast<Identity>(engine);
        return reinterpret_cast<Identity>(static_cast<IListen<>*>(listener));
    }

    // The listener lives: its owners keep it or, for an engine object, it is not destroyed.
    bool Alive() const { return life_.Empty() ? !owner_.expired() : life_.Alive(); }
    // Its owners let it go (its memory may be reused); a destroyed engine object is not expired yet.
    bool Expired() const { return life_.Empty() ? owner_.expired() : life_.Released(); }
    // Kept after the listener died, for remove-by-identity; 0 when empty.
    Identity Id() const { return identity_; }
    bool IsEmpty() const { return identity_ == 0; }
    // A non-null listener that cannot be tracked (or is gone already).
    bool IsUntracked() const { return identity_ != 0 && !Alive(); }

private:
    template <class L>
    static Engine::Object* EngineObjectOf(L* listener) {
        if constexpr (std::is_base_of_v<Engine::Object, L>)
            return listener;
        else
            return dynamic_cast<Engine::Object*>(listener);
    }

    // A plain listener's owners; empty for an engine object.
    std::weak_ptr<void> owner_;
    // An engine object's life; empty for a plain listener.
    Engine::LifeToken life_;
    Identity identity_ = 0;
};

}  // namespace Halcyra
