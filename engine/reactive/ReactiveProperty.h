#pragma once
// ReactiveProperty<T>: a value that tells its subscribers when it changes.
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/Subject.h"

namespace Engine {

namespace Detail {
template <class T>
struct PropertyCore final : ObserverList<T> {
    explicit PropertyCore(T v) : value(std::move(v)) {}
    T value;
};
}  // namespace Detail

// Subscribe calls at once with the current value, then after every change. Setting a value equal
// to the current one (==; identity for pointers) notifies nobody; a different value is stored
// first, then every subscriber is called synchronously in subscription order. A subscriber added
// during a notification is not called by it; one disposed during it is not called after. A set
// made inside a subscriber notifies at once, nested. Main thread.
template <class T>
class ReactiveProperty {
public:
    // Starts with T{} / initial; nothing is notified.
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : core_(std::make_shared<Detail::PropertyCore<T>>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() { Detail::ObserverList<T>::Release(std::move(core_)); }

    const T& Value() const { return core_->value; }
    // Equal (==): nothing. Otherwise stores it, then notifies every subscriber before returning.
    void SetValue(const T& value) {
        if (core_->value == value) return;
        core_->value = value;
        core_->Notify(core_->value);
    }
    void SetValue(T&& value) {
        if (core_->value == value) return;
        core_->value = std::move(value);
        core_->Notify(core_->value);
    }

    // Calls fn with the current value before returning (its exceptions are logged).
    Subscription Subscribe(std::function<void(const T&)> fn) { return SubscribeCore(core_, std::move(fn)); }
    // Subscriptions not yet disposed.
    int SubscriberCount() const { return core_->Count(); }

    // A subscribe-only view (with the same first call); it does not keep the property alive.
    Observable<T> AsObservable() const {
        std::weak_ptr<Detail::PropertyCore<T>> weak = core_;
        return Observable<T>([weak](std::function<void(const T&)> fn) {
            auto core = weak.lock();
            return core ? SubscribeCore(core, std::move(fn)) : Subscription();
        });
    }

private:
    static Subscription SubscribeCore(const std::shared_ptr<Detail::PropertyCore<T>>& core,
                                      std::function<void(const T&)> fn) {
        const uint32_t id = core->Add(std::move(fn));
        Subscription sub(std::make_shared<Detail::ObserverSubscription<T>>(core, id));
        // Added first, so a set made inside this first call reaches it too.
        core->CallOne(id, core->value);
        return sub;
    }

    std::shared_ptr<Detail::PropertyCore<T>> core_;
};

}  // namespace Engine
