#pragma once
// ReactiveProperty<T>: a value that tells its subscribers when it changes.
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/Subject.h"

namespace Engine {

// Subscribe calls at once with the current value, then after every change. Setting a value equal
// to the current one (==; identity for pointers) notifies nobody; a different value is stored
// first, then every subscriber is called synchronously in subscription order. A subscriber added
// during a notification is not called by it; one disposed during it is not called after. A set
// made inside a subscriber notifies at once, nested. Main thread.
template <class T>
class ReactiveProperty {
    // The value lives in the subscriber list's block, beside the first subscriber.
    using Core = Detail::ObserverList<T, T>;

public:
    // Starts with T{} / initial; nothing is notified.
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : core_(Core::Make(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() { Core::EndOwner(core_); }

    const T& Value() const { return core_->slot; }
    // Equal (==): nothing. Otherwise stores it, then notifies every subscriber before returning.
    void SetValue(const T& value) {
        Core& c = *core_;
        if (c.slot == value) return;
        c.slot = value;
        c.Notify(c.slot);
    }
    void SetValue(T&& value) {
        Core& c = *core_;
        if (c.slot == value) return;
        c.slot = std::move(value);
        c.Notify(c.slot);
    }

    // Calls fn with the current value before returning (its exceptions are logged).
    Subscription Subscribe(std::function<void(const T&)> fn) { return SubscribeCore(core_, std::move(fn)); }
    // Subscriptions not yet disposed.
    int SubscriberCount() const { return core_->Count(); }

    // A subscribe-only view (with the same first call); it does not keep the property alive.
    Observable<T> AsObservable() const {
        return Observable<T>([ref = Detail::ListRef<Core>(core_)](std::function<void(const T&)> fn) {
            Core* core = ref.Get();
            return core->OwnerGone() ? Subscription() : SubscribeCore(core, std::move(fn));
        });
    }

private:
    static Subscription SubscribeCore(Core* core, std::function<void(const T&)> fn) {
        const uint32_t id = core->Add(std::move(fn));
        Subscription sub(std::make_shared<Detail::ObserverSubscription<Core>>(core, id));
        // Added first, so a set made inside this first call reaches it too.
        core->CallOne(id, core->slot);
        return sub;
    }

    Core* core_;
};

}  // namespace Engine
