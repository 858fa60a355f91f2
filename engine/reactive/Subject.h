#pragma once
// Observer lists and the push streams built on them:
//  - Detail::ObserverList<T>: subscription order, safe against subscribe/dispose during a notify
//  - Observable<T>: something that can be subscribed to (a subject, a property, a watch)
//  - Subject<T>: values go to the current subscribers; no current value, no replay
//
// Engine::Signal is not used here: a signal still calls a handler removed during its raise and
// copies its list at every raise; subscriptions must not be called after their disposal, and a
// notification must not allocate.
#include <atomic>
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

// No value slot: the list of a subject.
struct NoValue {};

// Subscribers in subscription order, safe against subscribe, dispose and the owner's end during
// a notification. The first subscriber is kept inline beside the value slot, the rest in stable
// heap entries: a set with one subscriber then reads one small block, and an entry never moves
// while it runs. Subscriptions find their entry by id, so compaction never leaves them dangling.
//
// Lifetime: the owner (a property or a subject) holds one reference, every subscription and every
// subscribe-only view one more; the block goes with the last. When the owner ends, the callbacks
// are destroyed at once, or, mid-notification, when the outermost notification returns (the one
// in progress finishes). Counted atomically, so a handle may be dropped anywhere; everything else
// is main-thread. Kept compact: thousands of properties are set in a frame.
template <class T, class Slot = NoValue>
class ObserverList {
public:
    using Callback = std::function<void(const T&)>;

    // Owned by the caller's reference; end it with EndOwner.
    template <class... Args>
    static ObserverList* Make(Args&&... args) {
        return new ObserverList(std::forward<Args>(args)...);
    }
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    static void Release(ObserverList* list) {
        if (list->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete list;
    }
    // The owner's end: drops its reference and every callback (see the class comment).
    static void EndOwner(ObserverList* list) {
        list->gone_ = true;
        if (list->depth_ > 0)
            list->pending_ |= kOrphaned;
        else
            list->DropAndRelease();
    }
    // The owner has ended: nothing may subscribe any more.
    bool OwnerGone() const { return gone_; }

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
        Refresh();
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
            pending_ |= kDirty;
        Refresh();
    }

    void RemoveAll() {
        firstAlive_ = false;
        if (rest_)
            for (auto& e : *rest_) e->alive = false;
        if (depth_ == 0)
            Compact();
        else
            pending_ |= kDirty;
        Refresh();
    }

    // Calls the subscribers present when it began, in subscription order, skipping any disposed
    // meanwhile. Exceptions are logged and the next subscriber runs.
    void Notify(const T& value) {
        // One live subscriber and nothing else: no list to walk.
        if (single_) [[likely]] {
            ++depth_;
            Call(firstFn_, value);
            if (--depth_ == 0 && pending_) Settle();
            return;
        }
        NotifyAll(value);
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
        if (--depth_ == 0 && pending_) Settle();
    }

private:
    struct Entry {
        uint32_t id = 0;
        bool alive = true;
        Callback fn;
    };
    static constexpr uint8_t kDirty = 1, kOrphaned = 2;

    template <class... Args>
    explicit ObserverList(Args&&... args) : slot(std::forward<Args>(args)...) {}
    ~ObserverList() = default;

    [[gnu::noinline]] void NotifyAll(const T& value) {
        const bool withFirst = firstAlive_;
        const size_t n = rest_ ? rest_->size() : 0;
        ++depth_;
        if (withFirst) Call(firstFn_, value);
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *(*rest_)[i];
            if (e.alive) Call(e.fn, value);
        }
        if (--depth_ == 0 && pending_) Settle();
    }
    static void Call(Callback& fn, const T& value) {
        try {
            fn(value);
        } catch (...) {
            LogCallbackException("reactive subscriber");
        }
    }
    bool HasRest() const { return rest_ && !rest_->empty(); }
    void Refresh() { single_ = firstAlive_ && !HasRest(); }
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
        pending_ &= static_cast<uint8_t>(~kDirty);
        if (rest_) {
            std::erase_if(*rest_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
            if (rest_->empty()) rest_.reset();
        }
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
        Refresh();
    }
    [[gnu::noinline]] void Settle() {
        if (pending_ & kDirty) Compact();
        // Last: this may free the list.
        if (pending_ & kOrphaned) {
            pending_ = 0;
            DropAndRelease();
        }
    }
    // Taken out first: a callback's captures may dispose subscriptions of this list as they die.
    void DropAndRelease() {
        Callback first = std::move(firstFn_);
        std::unique_ptr<std::vector<std::unique_ptr<Entry>>> rest = std::move(rest_);
        firstFn_ = nullptr;
        firstId_ = 0;
        firstAlive_ = false;
        single_ = false;
        Release(this);
    }

    // The fields a notification reads come first, beside the value slot.
    int32_t depth_ = 0;
    bool single_ = false;
    bool firstAlive_ = false;
    uint8_t pending_ = 0;
    bool gone_ = false;
    Callback firstFn_;

public:
    // The owner's value (a property's; nothing for a subject).
    [[no_unique_address]] Slot slot;

private:
    uint32_t firstId_ = 0;
    uint32_t nextId_ = 0;
    std::atomic<uint32_t> refs_{1};
    std::unique_ptr<std::vector<std::unique_ptr<Entry>>> rest_;
};

// A counted reference to a list (what a subscribe-only view holds): it keeps the block, not the
// owner; subscribing through it after the owner ended gives an empty subscription.
template <class List>
class ListRef {
public:
    explicit ListRef(List* list) : list_(list) { list_->AddRef(); }
    ListRef(const ListRef& o) : list_(o.list_) {
        if (list_) list_->AddRef();
    }
    ListRef(ListRef&& o) noexcept : list_(std::exchange(o.list_, nullptr)) {}
    ListRef& operator=(const ListRef&) = delete;
    ~ListRef() {
        if (list_) List::Release(list_);
    }
    List* Get() const { return list_; }

private:
    List* list_;
};

template <class List>
class ObserverSubscription final : public IDisposable {
public:
    ObserverSubscription(List* list, uint32_t id) : list_(list), id_(id) { list->AddRef(); }
    ObserverSubscription(const ObserverSubscription&) = delete;
    ObserverSubscription& operator=(const ObserverSubscription&) = delete;
    ~ObserverSubscription() override {
        if (list_) List::Release(list_);
    }
    // After the owner ended there is no entry left to remove: only the reference goes.
    void Dispose() override {
        if (List* list = std::exchange(list_, nullptr)) {
            list->Remove(id_);
            List::Release(list);
        }
    }

private:
    List* list_;
    uint32_t id_;
};

template <class List, class Fn>
Subscription SubscribeTo(List* list, Fn&& fn) {
    const uint32_t id = list->Add(std::forward<Fn>(fn));
    return Subscription(std::make_shared<ObserverSubscription<List>>(list, id));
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
    using List = Detail::ObserverList<T>;

public:
    Subject() : list_(List::Make()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() { List::EndOwner(list_); }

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
        return Observable<T>([ref = Detail::ListRef<List>(list_)](std::function<void(const T&)> fn) {
            List* list = ref.Get();
            return list->OwnerGone() ? Subscription() : Detail::SubscribeTo(list, std::move(fn));
        });
    }

private:
    List* list_;
};

}  // namespace Engine
