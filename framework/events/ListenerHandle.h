#pragma once
// How a bus holds a listener: weakly. A listener that has been destroyed (an engine object) or
// released by its owners reads as gone; the bus passes over it, drops it and never calls it.
// Listeners must be owned by a shared_ptr (systems are; engine components are, through their
// scene object), so `this` can be handed over.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/events/IListen.h"

namespace Halcyra {

class ListenerHandle {
public:
    // What tells one listener from another: its IListen<> address, or for an engine object its
    // Object address with the low bit set (so the handle can ask whether it was destroyed).
    using Identity = uintptr_t;

    ListenerHandle() = default;

    // From `this`: an engine object, or an object reachable through weak_from_this(). Anything
    // else gives an untracked handle, which a bus refuses.
    template <class L>
    static ListenerHandle Of(L* listener) {
        ListenerHandle handle;
        handle.identity_ = IdentityOf(listener);
        if (listener == nullptr) return handle;
        if (auto* engine = dynamic_cast<Engine::Object*>(listener)) {
            handle.owner_ = engine->weak_from_this();
        } else if constexpr (requires { listener->weak_from_this(); }) {
            handle.owner_ = listener->weak_from_this();
        }
        return handle;
    }
    template <class L>
    static ListenerHandle Of(const std::shared_ptr<L>& listener) {
        ListenerHandle handle = Of(listener.get());
        if (listener && (handle.identity_ & kEngineBit) == 0) handle.owner_ = listener;
        return handle;
    }
    // The identity a handle made from this listener has; 0 for null.
    template <class L>
    static Identity IdentityOf(L* listener) {
        static_assert(std::is_convertible_v<L*, IListen<>*>, "a listener implements IListen<T>");
        if (listener == nullptr) return 0;
        if (auto* engine = dynamic_cast<Engine::Object*>(listener))
            return reinterpret_cast<Identity>(engine) | kEngineBit;
        return reinterpret_cast<Identity>(static_cast<IListen<>*>(listener));
    }

    // The listener lives: its owners keep it and, for an engine object, it is not destroyed.
    bool Alive() const {
        if (owner_.expired()) return false;
        return (identity_ & kEngineBit) == 0 ||
               !reinterpret_cast<const Engine::Object*>(identity_ & ~kEngineBit)->IsDestroyed();
    }
    // Its owners let it go (its memory may be reused); a destroyed engine object is not expired yet.
    bool Expired() const { return owner_.expired(); }
    // Kept after the listener died, for remove-by-identity; 0 when empty.
    Identity Id() const { return identity_; }
    bool IsEmpty() const { return identity_ == 0; }
    // A non-null listener that cannot be tracked (or is gone already).
    bool IsUntracked() const { return identity_ != 0 && !Alive(); }

private:
    static constexpr Identity kEngineBit = 1;
    std::weak_ptr<void> owner_;
    Identity identity_ = 0;
};

}  // namespace Halcyra
