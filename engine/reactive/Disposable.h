#pragma once
// Disposables: what Subscribe returns, bags of them, and ties to an object's destruction.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Object;

// Something that can be ended once. Dispose must be idempotent.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class CompositeDisposable;

// A handle to a subscription (or any IDisposable). Copies share it; dropping it does NOT
// dispose it, so an ignored result keeps the subscription. Main thread.
class Subscription {
public:
    // An empty handle; Dispose does nothing.
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> disposable) : disposable_(std::move(disposable)) {}
    // A subscription whose Dispose runs fn once.
    static Subscription FromAction(std::function<void()> fn);

    // Ends it; later calls do nothing. An empty handle does nothing.
    void Dispose() const {
        if (disposable_) disposable_->Dispose();
    }
    // No subscription behind it.
    bool IsEmpty() const { return disposable_ == nullptr; }
    // The disposable itself (for bags and interfaces that take one).
    const std::shared_ptr<IDisposable>& Get() const { return disposable_; }

    // Disposes it when owner is destroyed (Object::Destroyed); at once when owner is null or
    // already destroyed. A Dispose through the returned handle also drops the tie.
    Subscription& AddTo(Object* owner);
    // Adds it to bag (disposed at once when the bag is disposed already).
    Subscription& AddTo(CompositeDisposable& bag);

private:
    std::shared_ptr<IDisposable> disposable_;
};

// A bag of disposables. Clear disposes them all and stays usable; Dispose does the same and
// disposes anything added later at once. Destroying the bag disposes it. Main thread.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override { Dispose(); }

    // Keeps it until Clear or Dispose; disposed at once after Dispose. Null is ignored.
    void Add(std::shared_ptr<IDisposable> disposable);
    void Add(const Subscription& subscription) { Add(subscription.Get()); }
    // Disposes everything held; the bag stays usable.
    void Clear();
    // Clear, and anything added later is disposed at once.
    void Dispose() override;
    bool IsDisposed() const { return disposed_; }
    // Disposables held.
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::shared_ptr<IDisposable>> items_;
    bool disposed_ = false;
};

}  // namespace Engine
