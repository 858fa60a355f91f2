#include "engine/reactive/Disposable.h"

#include <utility>

#include "engine/core/Object.h"

namespace Engine {
namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Dispose() override {
        if (auto fn = std::exchange(fn_, nullptr)) fn();
    }

private:
    std::function<void()> fn_;
};

// Disposes the inner one when the owner dies; disposing it first unhooks it from the owner, so
// a long-lived owner does not collect dead ties.
class TiedDisposable final : public IDisposable {
public:
    TiedDisposable(std::shared_ptr<IDisposable> inner, Object* owner) : inner_(std::move(inner)), owner_(owner) {
        handle_ = owner->Destroyed().Add([inner = inner_] { inner->Dispose(); });
    }
    void Dispose() override {
        if (!inner_) return;
        auto inner = std::exchange(inner_, nullptr);
        if (Object* o = owner_.GetObject()) o->Destroyed().Remove(handle_);
        inner->Dispose();
    }

private:
    std::shared_ptr<IDisposable> inner_;
    Ref<Object> owner_;
    Signal<>::Handle handle_ = 0;
};

}  // namespace

Subscription Subscription::FromAction(std::function<void()> fn) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(fn)));
}

Subscription& Subscription::AddTo(Object* owner) {
    if (!disposable_) return *this;
    if (!owner || owner->IsDestroyed()) {
        disposable_->Dispose();
        return *this;
    }
    disposable_ = std::make_shared<TiedDisposable>(disposable_, owner);
    return *this;
}

Subscription& Subscription::AddTo(CompositeDisposable& bag) {
    bag.Add(disposable_);
    return *this;
}

void CompositeDisposable::Add(std::shared_ptr<IDisposable> disposable) {
    if (!disposable) return;
    if (disposed_) {
        disposable->Dispose();
        return;
    }
    items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    // Taken out first: disposing one may add to, or clear, this bag.
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d->Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace Engine
