#pragma once
// Cancellation: a source hands out tokens; waits and delays given a token end as cancelled when
// it fires, and their awaiter sees OperationCanceledException (which the error sink never logs).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

class Object;

// The failure an awaiter sees when its wait or task was cancelled. Never logged as unhandled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("the operation was cancelled") {}
    explicit OperationCanceledException(const std::string& what) : std::runtime_error(what) {}
};

namespace Detail {
struct CancelState;
}

// A view of a cancellation source; the default token never fires. Register and Unregister are
// main-thread calls; IsCancellationRequested may be read on any thread.
class CancellationToken {
public:
    CancellationToken() = default;
    // The token that never fires.
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const;
    // False for the default token: it can never fire.
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException once the source has fired.
    void ThrowIfCancellationRequested() const;
    // Calls fn once, on the main thread, when the source fires; at once when it already has.
    // Returns an id for Unregister (0 when nothing was registered). fn's exceptions are logged.
    uint64_t Register(std::function<void()> fn) const;
    // Like Register, but never calls fn at once: returns 0 when the source has already fired.
    uint64_t TryRegister(std::function<void()> fn) const;
    // Unknown or already-run ids are ignored.
    void Unregister(uint64_t id) const;

private:
    friend class CancellationTokenSource;
    friend CancellationToken CancelOnDestroy(Object* obj);
    explicit CancellationToken(std::shared_ptr<Detail::CancelState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancelState> state_;
};

// Owns the cancelled flag its tokens read. Copies share it. Dropping the source does not fire it.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationToken Token() const { return CancellationToken(state_); }
    // Fires once; later calls do nothing. Off the main thread the flag is set at once and the
    // registrations run at the next update tick.
    void Cancel();
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<Detail::CancelState> state_;
};

// A token that fires when obj is destroyed (Object::Destroyed); already fired when obj is null or
// destroyed. Main thread.
CancellationToken CancelOnDestroy(Object* obj);

}  // namespace Engine
