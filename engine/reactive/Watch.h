#pragma once
// Per-frame streams: the tick stream, and watches of plain values.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace Engine {

// The point of the frame a watch compares at.
enum class WatchAt { UpdateTick, EndOfFrame };

// One notification per frame at the update tick, after the task continuations (the value is the
// frame count); the first comes in the frame after subscribing. For objects that are not
// components. Ending the engine context ends every subscription.
Observable<int64_t> EveryUpdate();

namespace Detail {
// Calls poll once per frame at that point until it returns false or the subscription is
// disposed. Exceptions are logged and the poll stays.
Subscription AddFramePoll(WatchAt at, std::function<bool()> poll);
}  // namespace Detail

// Delivers getter's current value at once, then at that point of every frame compares getter's
// value with the last one delivered (==) and delivers it when it differs. Ends when disposed or
// when owner is no longer alive (a null owner: only when disposed). An exception from the first
// read is logged and gives an empty subscription. Main thread.
template <class T>
Observable<T> Watch(Object* owner, std::function<T()> getter, WatchAt at = WatchAt::UpdateTick) {
    Ref<Object> ref(owner);
    const bool hasOwner = owner != nullptr;
    return Observable<T>([ref, hasOwner, getter = std::move(getter), at](std::function<void(const T&)> fn) {
        if (hasOwner && !ref) return Subscription();
        std::shared_ptr<T> last;
        try {
            last = std::make_shared<T>(getter());
        } catch (...) {
            LogCallbackException("watch getter");
            return Subscription();
        }
        try {
            fn(*last);
        } catch (...) {
            LogCallbackException("watch subscriber");
        }
        return Detail::AddFramePoll(at, [ref, hasOwner, getter, fn, last]() {
            if (hasOwner && !ref) return false;
            T now = getter();
            if (!(now == *last)) {
                *last = std::move(now);
                fn(*last);
            }
            return true;
        });
    });
}

}  // namespace Engine
