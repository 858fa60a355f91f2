#pragma once
// Multicast callback list. A raise calls the handlers present when it began, in add order:
// a handler added during the raise is not called by it; one removed during it still is.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Logs an exception escaping a callback the engine called, at type Exception.
void LogCallbackException(const char* where);

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    // Returns a handle for Remove. The signal does not own what the handler captures.
    Handle Add(Handler handler) {
        Handle h = ++next_;
        entries_->push_back({h, std::make_shared<Handler>(std::move(handler))});
        return h;
    }
    // Removing an unknown handle does nothing.
    void Remove(Handle handle) {
        auto& e = *entries_;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it->handle == handle) {
                e.erase(it);
                return;
            }
    }
    void RemoveAll() { entries_->clear(); }
    size_t Count() const { return entries_->size(); }

    // Exceptions from a handler are logged and the next handler runs.
    void Raise(Args... args) const {
        auto snapshot = *entries_;
        for (auto& entry : snapshot) {
            try {
                (*entry.fn)(args...);
            } catch (...) {
                LogCallbackException("signal handler");
            }
        }
    }
    // Like Raise, but an exception reaches the caller (the remaining handlers are skipped).
    void RaiseUnguarded(Args... args) const {
        auto snapshot = *entries_;
        for (auto& entry : snapshot) (*entry.fn)(args...);
    }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<Handler> fn;
    };
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Handle next_ = 0;
};

}  // namespace Engine
