#pragma once
// Observer lists and the push streams built on them:
//  - Detail::ObserverList<T>: subscription order, safe against subscribe/dispose during a notify
//  - Observable<T>: something that can be subscribed to (a subject, a property, a watch)
//  - Subject<T>: values go to the current subscribers; no current value, no replay
//
// Engine::Signal is not used here: a signal still calls a handler removed during its raise and
// copies its list at every raise; subscriptions must not be called after their disposal, and a
// notification must not allocate.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/reactive/Disposable.h"

namespace Engine {

// The value of a stream that carries no data.
struct Unit {
    bool operator==(const Unit&) const { return true; }
};

namespace Detail {

// Keeps a list alive while a notification on it is still running (its owner went away inside a
// subscriber); dropped when the outermost notification returns. Main thread.
void KeepUntilSettled(std::shared_ptr<void> list);
void ReleaseKept(const void* list);

// The first subscriber is kept inline, the rest in stable heap entries: a set with one
// subscriber then reads one small block, and an entry never moves while it runs. Subscriptions
// find their entry by id, so compaction never leaves them dangling. Kept compact: thousands of
// properties are set in a frame.
template <class T>
class ObserverList {
public:
    using Callback = std::function<void(const T&)>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // Returns the id for Remove.
    uint32_t Add(Callback fn) {
        const uint32_t id = ++nextId_;
        // Inline only while that keeps subscription order: the list is empty.
        if (firstId_ == 0 && !HasRest() && depth_ == 0) {
            firstId_ = id;
            firstAlive_ = true;
            firstFn_ = std::move(fn);
        } else {
            if (!rest_) rest_ = std::make_unique<std::vector<std::unique_ptr<Entry>>>();
            auto e = std::make_unique<Entry>();
            e->id = id;
            e->fn = std::move(fn);
            rest_->push_back(std::move(e));
        }
        return id;
    }

    void Remove(uint32_t id) {
        bool* alive = AliveFlag(id);
        if (!alive || !*alive) return;
        *alive = false;
        // A callback may be the one removing itself: free entries only outside a notification.
        if (depth_ == 0)
            Compact();
        else
            dirty_ = true;
    }

    void RemoveAll() {
        firstAlive_ = false;
        if (rest_)
            for (auto& e : *rest_) e->alive = false;
        if (depth_ == 0)
            Compact();
        else
            dirty_ = true;
    }

    // Calls the subscribers present when it began, in subscription order, skipping any disposed
    // meanwhile. Exceptions are logged and the next subscriber runs.
    void Notify(const T& value) {
        const bool withFirst = firstAlive_;
        const size_t n = rest_ ? rest_->size() : 0;
        ++depth_;
        if (withFirst) Call(firstFn_, value);
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *(*rest_)[i];
            if (e.alive) Call(e.fn, value);
        }
        if (--depth_ == 0 && (dirty_ || orphaned_)) Settle();
    }

    int Count() const {
        int n = firstAlive_ ? 1 : 0;
        if (rest_)
            for (auto& e : *rest_) n += e->alive ? 1 : 0;
        return n;
    }

    // Calls one subscriber now (its first value), guarded like a notification.
    void CallOne(uint32_t id, const T& value) {
        ++depth_;
        if (firstId_ == id) {
            if (firstAlive_) Call(firstFn_, value);
        } else if (Entry* e = FindRest(id); e && e->alive) {
            Call(e->fn, value);
        }
        if (--depth_ == 0 && (dirty_ || orphaned_)) Settle();
    }

    // The owner is going away. Mid-notification the list keeps itself until the outermost
    // notification returns.
    static void Release(std::shared_ptr<ObserverList> list) {
        if (!list || list->depth_ == 0) return;
        list->orphaned_ = true;
        KeepUntilSettled(std::move(list));
    }

private:
    struct Entry {
        uint32_t id = 0;
        bool alive = true;
        Callback fn;
    };

    static void Call(Callback& fn, const T& value) {
        try {
            fn(value);
        } catch (...) {
            LogCallbackException("reactive subscriber");
        }
    }
    bool HasRest() const { return rest_ && !rest_->empty(); }
    Entry* FindRest(uint32_t id) {
        if (rest_)
            for (auto& e : *rest_)
                if (e->id == id) return e.get();
        return nullptr;
    }
    bool* AliveFlag(uint32_t id) {
        if (id == 0) return nullptr;
        if (firstId_ == id) return &firstAlive_;
        Entry* e = FindRest(id);
        return e ? &e->alive : nullptr;
    }
    void Compact() {
        dirty_ = false;
        if (rest_) std::erase_if(*rest_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
        if (!firstAlive_ && firstId_ != 0) {
            firstId_ = 0;
            firstFn_ = nullptr;
            // Keep the earliest live subscriber inline.
            if (HasRest()) {
                Entry& next = *rest_->front();
                firstId_ = next.id;
                firstAlive_ = true;
                firstFn_ = std::move(next.fn);
                rest_->erase(rest_->begin());
            }
        }
    }
    void Settle() {
        if (dirty_) Compact();
        // Last statement: this may free the list.
        if (orphaned_) ReleaseKept(this);
    }

    Callback firstFn_;
    std::unique_ptr<std::vector<std::unique_ptr<Entry>>> rest_;
    uint32_t firstId_ = 0;
    uint32_t nextId_ = 0;
    int32_t depth_ = 0;
    bool firstAlive_ = false;
    bool dirty_ = false;
    bool orphaned_ = false;
};

template <class T>
class ObserverSubscription final : public IDisposable {
public:
    ObserverSubscription(std::weak_ptr<ObserverList<T>> list, uint32_t id) : list_(std::move(list)), id_(id) {}
    void Dispose() override {
        if (auto list = list_.lock()) list->Remove(id_);
        list_.reset();
    }

private:
    std::weak_ptr<ObserverList<T>> list_;
    uint32_t id_;
};

template <class T>
Subscription SubscribeTo(const std::shared_ptr<ObserverList<T>>& list, std::function<void(const T&)> fn) {
    const uint32_t id = list->Add(std::move(fn));
    return Subscription(std::make_shared<ObserverSubscription<T>>(list, id));
}

}  // namespace Detail

// A stream that can be subscribed to. Subscribing to one whose source is gone gives an empty
// subscription. Copies subscribe to the same source.
template <class T>
class Observable {
public:
    using Callback = std::function<void(const T&)>;
    using SubscribeFn = std::function<Subscription(Callback)>;

    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}
    // What fn receives and when is the source's contract; a default Observable never calls it.
    Subscription Subscribe(Callback fn) const { return subscribe_ ? subscribe_(std::move(fn)) : Subscription(); }

private:
    SubscribeFn subscribe_;
};

// Values go to the current subscribers, synchronously, in subscription order. A subscriber added
// during a notification is not called by it; one disposed during it is not called after.
// Main thread.
template <class T>
class Subject {
public:
    Subject() : list_(std::make_shared<Detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() { Detail::ObserverList<T>::Release(std::move(list_)); }

    // Calls the current subscribers with value before returning.
    void OnNext(const T& value) { list_->Notify(value); }
    // fn is called from the next OnNext on; nothing at once.
    Subscription Subscribe(std::function<void(const T&)> fn) { return Detail::SubscribeTo(list_, std::move(fn)); }
    // Subscriptions not yet disposed.
    bool HasObservers() const { return list_->Count() > 0; }
    int ObserverCount() const { return list_->Count(); }
    // Ends every subscription (they are not called again).
    void DisposeAll() { list_->RemoveAll(); }
    // A subscribe-only view; it does not keep the subject alive.
    Observable<T> AsObservable() const {
        std::weak_ptr<Detail::ObserverList<T>> weak = list_;
        return Observable<T>([weak](std::function<void(const T&)> fn) {
            auto list = weak.lock();
            return list ? Detail::SubscribeTo(list, std::move(fn)) : Subscription();
        });
    }

private:
    std::shared_ptr<Detail::ObserverList<T>> list_;
};

}  // namespace Engine
