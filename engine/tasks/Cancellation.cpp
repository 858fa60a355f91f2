/*
 * Keeps a shared cancelled flag and a list of callbacks, which sources and tokens reach through
 * the same state. Firing sets the flag at once on the calling thread, then runs the callbacks on
 * the main thread, posting them there if needed. Registration and removal take the state's mutex,
 * while the flag can be read without it.
 */
#include "engine/tasks/Cancellation.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace Engine {
namespace Detail {

struct CancelState : std::enable_shared_from_this<CancelState> {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    uint64_t nextId = 0;

    void Fire() {
        // The exchange lets just the first caller through, so the callbacks are started once even
        // if two threads fire together.
        if (cancelled.exchange(true)) return;
        if (IsMainThread())
            RunCallbacks();
        else
            PostToMain([self = shared_from_this()] { self->RunCallbacks(); });
    }

    // One at a time: a callback may unregister, or end the frame of, a later one.
    void RunCallbacks() {
        for (;;) {
            std::function<void()> fn;
            {
                // Held only while taking the entry out: fn may call Unregister, which locks this
                // same non-recursive mutex.
                std::lock_guard lock(mutex);
                if (callbacks.empty()) return;
                fn = std::move(callbacks.front().second);
                callbacks.erase(callbacks.begin());
            }
            try {
                fn();
            } catch (...) {
                LogCallbackException("cancellation callback");
            }
        }
    }
};

}  // namespace Detail

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled.load(); }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

uint64_t CancellationToken::TryRegister(std::function<void()> fn) const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    // Tested under the lock: if the flag is set just after this, RunCallbacks still has to wait
    // for the mutex and then finds the new entry.
    if (state_->cancelled.load()) return 0;
    // Ids start at 1, leaving 0 to mean "not registered".
    uint64_t id = ++state_->nextId;
    state_->callbacks.emplace_back(id, std::move(fn));
    return id;
}

uint64_t CancellationToken::Register(std::function<void()> fn) const {
    if (!state_) return 0;
    // Passes a copy, so fn can still be called below when the source has already fired.
    if (uint64_t id = TryRegister(fn)) return id;
    try {
        fn();
    } catch (...) {
        LogCallbackException("cancellation callback");
    }
    return 0;
}

void CancellationToken::Unregister(uint64_t id) const {
    if (!state_ || id == 0) return;
    std::lock_guard lock(state_->mutex);
    auto& list = state_->callbacks;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == id) {
            list.erase(it);
            return;
        }
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancelState>()) {}

void CancellationTokenSource::Cancel() { state_->Fire(); }

bool CancellationTokenSource::IsCancellationRequested() const { return state_->cancelled.load(); }

CancellationToken CancelOnDestroy(Object* obj) {
    ENGINE_ASSERT_MAIN_THREAD("CancelOnDestroy");
    auto state = std::make_shared<Detail::CancelState>();
    if (!obj || obj->IsDestroyed()) {
        // Nothing can be registered on a new state yet, so setting the flag is enough; a later
        // Register calls its fn at once.
        state->cancelled.store(true);
        return CancellationToken(state);
    }
    // Weak: the object's signal must not keep a dropped token alive.
    obj->Destroyed().Add([weak = std::weak_ptr<Detail::CancelState>(state)] {
        if (auto s = weak.lock()) s->Fire();
    });
    return CancellationToken(state);
}

}  // namespace Engine
