#pragma once
// Multicast callback list. A raise calls the handlers present when it began, in add order:
// a handler added during the raise is not called by it; one removed during it still is. A raise
// inside a handler runs at once, with the handlers present when it began. A handler may destroy
// the signal that calls it: the raise goes on with the handlers it began with.
//
// Copying: a copy is a new, empty signal, and assigning takes no handlers. Handlers belong to
// whoever added them to this signal, so a copied owner (a component that Instantiate copied with
// its fields) never calls into its source's listeners, and no copy reaches the original.
// Moving carries the handlers, and their connections, along; the source is left empty.
//
// Cost: the handler list is made by the first Add; a raise allocates nothing, and removals made
// during it are swept when the outermost raise ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Lifetime.h"

namespace Engine {

// Logs an exception escaping a callback the engine called, at type Exception.
void LogCallbackException(const char* where);

// Owns one handler of a signal and removes it when it goes (or on Disconnect). Safe to outlive
// the signal: once the signal is gone there is nothing left to remove. Move-only. Main thread,
// like the signal.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& o) noexcept
        : life_(std::move(o.life_)),
          list_(o.list_),
          handle_(o.handle_),
          remove_(std::exchange(o.remove_, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            life_ = std::move(o.life_);
            list_ = o.list_;
            handle_ = o.handle_;
            remove_ = std::exchange(o.remove_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the handler now, as Remove by its handle does (a raise already running still calls
    // it). Later calls, and calls after the signal died, do nothing.
    void Disconnect() {
        // Cleared first: freeing the handler may run code that reaches this connection again.
        RemoveFn remove = std::exchange(remove_, nullptr);
        LifeToken life = std::move(life_);
        if (remove != nullptr && life.Alive()) remove(list_, handle_);
    }
    // Holds a handler and its signal still lives.
    bool Connected() const { return remove_ != nullptr && life_.Alive(); }

private:
    template <class...>
    friend class Signal;
    using RemoveFn = void (*)(void* list, uint64_t handle);
    Connection(LifeToken life, void* list, uint64_t handle, RemoveFn remove)
        : life_(std::move(life)), list_(list), handle_(handle), remove_(remove) {}

    LifeToken life_;
    void* list_ = nullptr;
    uint64_t handle_ = 0;
    RemoveFn remove_ = nullptr;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Signal() = default;
    // A new, empty signal (see the top of the file).
    Signal(const Signal&) noexcept {}
    // Keeps this signal's own handlers and takes none of the source's: they were added by
    // listeners of this signal, which the assignment must not cut off.
    Signal& operator=(const Signal&) noexcept { return *this; }
    Signal(Signal&& o) noexcept : list_(std::move(o.list_)) {}
    // This signal's own handlers are dropped first, as if it were destroyed.
    Signal& operator=(Signal&& o) noexcept {
        if (this != &o) {
            LetGo();
            list_ = std::move(o.list_);
        }
        return *this;
    }
    ~Signal() { LetGo(); }

    // Returns a handle for Remove. The signal does not own what the handler captures.
    Handle Add(Handler handler) {
        if (!list_) list_ = std::make_unique<List>();
        List& list = *list_;
        const Handle h = ++list.next;
        list.nodes.push_back(std::make_unique<Node>(Node{h, kNever, std::move(handler)}));
        ++list.live;
        return h;
    }
    // Like Add; the handler goes when the connection does.
    [[nodiscard]] Connection Connect(Handler handler) {
        const Handle h = Add(std::move(handler));
        return Connection(list_->life.Token(), list_.get(), h, &RemoveFrom);
    }
    // Removing an unknown handle does nothing.
    void Remove(Handle handle) {
        if (list_) list_->Remove(handle);
    }
    void RemoveAll() {
        if (list_) list_->RemoveAll();
    }
    size_t Count() const { return list_ ? list_->live : 0; }

    // Exceptions from a handler are logged and the next handler runs.
    void Raise(Args... args) const {
        if (list_) Run<true>(list_.get(), args...);
    }
    // Like Raise, but an exception reaches the caller (the remaining handlers are skipped).
    void RaiseUnguarded(Args... args) const {
        if (list_) Run<false>(list_.get(), args...);
    }

private:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

    struct Node {
        Handle handle;
        // The list's clock when the handler was removed; kNever while it is listed.
        uint64_t removedAt;
        Handler fn;
    };
    // Nodes stay where they are while a raise runs (a handler being called is never moved or
    // freed); they are in add order, so in handle order.
    struct List {
        std::vector<std::unique_ptr<Node>> nodes;
        // Counts removals; a raise calls the nodes removed after the count it began at.
        uint64_t clock = 0;
        Handle next = 0;
        size_t live = 0;
        int raising = 0;
        // A removal is waiting for the outermost raise to end.
        bool dirty = false;
        // The signal died during a raise; the outermost raise frees the list.
        bool orphaned = false;
        Lifetime life;

        void Remove(Handle h) {
            auto it =
                std::lower_bound(nodes.begin(), nodes.end(), h,
                                 [](const std::unique_ptr<Node>& n, Handle v) { return n->handle < v; });
            if (it == nodes.end() || (*it)->handle != h || (*it)->removedAt != kNever) return;
            --live;
            if (raising > 0) {
                (*it)->removedAt = ++clock;
                dirty = true;
                return;
            }
            // Freed once the list is whole again: what the handler captured may come back here.
            std::unique_ptr<Node> gone = std::move(*it);
            nodes.erase(it);
        }
        void RemoveAll() {
            live = 0;
            if (raising > 0) {
                const uint64_t at = ++clock;
                for (auto& n : nodes)
                    if (n->removedAt == kNever) n->removedAt = at;
                dirty = true;
                return;
            }
            std::vector<std::unique_ptr<Node>> gone;
            gone.swap(nodes);
        }
        // The outermost raise ended: drop the removed handlers. Their captures are destroyed while
        // the list still counts as raising, so anything they do to it on the way finds it whole.
        void Sweep() {
            ++raising;
            while (dirty && !orphaned) {
                dirty = false;
                for (size_t i = 0; i < nodes.size(); ++i) {
                    if (nodes[i]->removedAt == kNever || !nodes[i]->fn) continue;
                    Handler gone = std::exchange(nodes[i]->fn, nullptr);
                }
            }
            --raising;
            if (!orphaned)
                std::erase_if(nodes, [](const std::unique_ptr<Node>& n) { return n->removedAt != kNever; });
        }
    };

    // Ends one raise, also by an exception; the outermost one settles the list or frees an orphan.
    struct RaiseScope {
        explicit RaiseScope(List* l) : list(l) { ++list->raising; }
        ~RaiseScope() {
            if (list->raising == 1 && list->dirty && !list->orphaned) list->Sweep();
            if (--list->raising == 0 && list->orphaned) delete list;
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        List* list;
    };

    template <bool Guarded>
    static void Run(List* list, Args&... args) {
        RaiseScope scope(list);
        const uint64_t began = list->clock;
        // Handlers added meanwhile sit at the end and are not this raise's.
        const size_t count = list->nodes.size();
        for (size_t i = 0; i < count; ++i) {
            Node& node = *list->nodes[i];
            if (node.removedAt <= began) continue;
            if constexpr (Guarded) {
                try {
                    node.fn(args...);
                } catch (...) {
                    LogCallbackException("signal handler");
                }
            } else {
                node.fn(args...);
            }
        }
    }

    static void RemoveFrom(void* list, uint64_t handle) { static_cast<List*>(list)->Remove(handle); }

    void LetGo() noexcept {
        if (!list_) return;
        // Connections read the signal as gone from here on, also while the handlers are freed.
        list_->life.End();
        if (list_->raising > 0) {
            list_->orphaned = true;
            list_.release();
        } else {
            list_.reset();
        }
    }

    std::unique_ptr<List> list_;
};

}  // namespace Engine
