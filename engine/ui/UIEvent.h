#pragma once
// The event of a widget (a button's click, a toggle's value change): persistent handlers wired
// by scene and template builders, and run-time listeners added and removed by game code.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Signal.h"

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    UIEvent() = default;
    // A copy (a copied widget) keeps the persistent handlers, as builders wired them, and none
    // of the run-time listeners.
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        persistent_ = other.persistent_;
        runtime_.clear();
        return *this;
    }

    // For scene and template builders; RemoveAllListeners leaves these in place.
    void AddPersistentListener(Handler handler) { persistent_.push_back({0, Wrap(std::move(handler))}); }
    // A run-time listener; the handle removes it again. The event does not own what it captures.
    Handle AddListener(Handler handler) {
        Handle h = ++next_;
        runtime_.push_back({h, Wrap(std::move(handler))});
        return h;
    }
    // Removing an unknown handle does nothing.
    void RemoveListener(Handle handle) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
            if (it->handle == handle) {
                runtime_.erase(it);
                return;
            }
    }
    // Removes every run-time listener; the persistent handlers stay.
    void RemoveAllListeners() { runtime_.clear(); }
    size_t PersistentCount() const { return persistent_.size(); }
    size_t ListenerCount() const { return runtime_.size(); }

    // Persistent handlers, then run-time listeners, each in add order, as present when the
    // invoke began. An exception from one is logged and the next runs.
    void Invoke(Args... args) const {
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto* list : {&persistent, &runtime})
            for (auto& e : *list) {
                try {
                    (*e.fn)(args...);
                } catch (...) {
                    LogCallbackException("UI event handler");
                }
            }
    }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<Handler> fn;
    };
    static std::shared_ptr<Handler> Wrap(Handler h) { return std::make_shared<Handler>(std::move(h)); }
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    Handle next_ = 0;
};

}  // namespace Engine
