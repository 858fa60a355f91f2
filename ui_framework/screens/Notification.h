#pragma once
// A screen's multicast notification. Handlers are added and removed by handle; a copied screen
// (a template instantiated) starts with none, so copies never call into the template's listeners.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/base/Signal.h"

namespace Halcyra::UI {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = typename Engine::Signal<Args...>::Handle;

    Notification() = default;
    Notification(const Notification&) {}
    Notification& operator=(const Notification&) { return *this; }

    Handle Add(Handler handler) { return signal_.Add(std::move(handler)); }
    void Remove(Handle handle) { signal_.Remove(handle); }
    void RemoveAll() { signal_.RemoveAll(); }
    size_t Count() const { return signal_.Count(); }
    // Handlers present when the raise began, in add order; a throwing handler is logged.
    void Raise(Args... args) const { signal_.Raise(args...); }

private:
    Engine::Signal<Args...> signal_;
};

}  // namespace Halcyra::UI
