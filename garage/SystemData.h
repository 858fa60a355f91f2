#pragma once
// What the garage's systems share: the scene's data components as shared pointers, and a weak
// handle on a system that an answer arriving later checks before it touches the scene.
#include <memory>

#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Garage::Systems {

// The component registered under exactly T in the current Core, or null.
template <class T>
std::shared_ptr<T> FetchFromCore() {
    T* found = Halcyra::Core::Get<T>();
    return found != nullptr ? found->weak_from_this().lock() : nullptr;
}

// A system that waits for the backend: its answers reach it only while it is alive and not yet
// disposed (a disposed system's Core may still be the current one).
class AwaitingSystem : public Halcyra::Managers::SystemBase {
public:
    void Dispose() override {
        _disposed = true;
        SystemBase::Dispose();
    }
    bool IsDisposed() const { return _disposed; }

protected:
    template <class S>
    std::weak_ptr<S> WeakSelf() {
        return std::static_pointer_cast<S>(shared_from_this());
    }
    // The system behind a weak handle while it may still act, else null.
    template <class S>
    static std::shared_ptr<S> Live(const std::weak_ptr<S>& weak) {
        auto self = weak.lock();
        return self != nullptr && !self->IsDisposed() ? self : nullptr;
    }

private:
    bool _disposed = false;
};

}  // namespace Boltwick::Garage::Systems
