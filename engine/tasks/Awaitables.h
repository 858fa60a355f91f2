#pragma once
// What a coroutine awaits to wait for the player loop or to change threads:
//  NextFrame, EndOfFrame, Delay, WaitUntil, NextPhysicsStep (main thread)
//  SwitchToThreadPool, SwitchToMainThread (any thread)
// Frame waits resume at the update tick in the order the waits began. Each await is a fresh
// wait, so a stored awaitable awaited again waits afresh. A wait given a token ends as cancelled
// (OperationCanceledException at the await) when the token fires.
#include <coroutine>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/ContextPart.h"
#include "engine/core/Time.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace Engine {

// Which seconds a Delay adds up: the scaled frame delta (stops at time scale 0) or the unscaled one.
enum class TimeClock { Scaled, Unscaled };

namespace Detail {

enum class WaitKind : uint8_t { Frame, Delay, Until, Physics, EndOfFrame };

// One suspended wait (it lives in the waiting frame), listed in its phase's wait list.
// ticket, handle and promise are set when the wait begins.
struct WaitNode {
    // Increases with every wait begun: a list in ticket order is in the order the waits began.
    uint64_t ticket;
    std::coroutine_handle<> handle;
    PromiseBase* promise;
    WaitKind kind = WaitKind::Frame;
    bool linked = false;
    bool cancelled = false;
};

struct DelayNode : WaitNode {
    double elapsed = 0;
    float seconds = 0;
    TimeClock clock = TimeClock::Scaled;
};

struct UntilNode : WaitNode {
    std::function<bool()> predicate;
    std::exception_ptr error;
};

// The waits of one phase, in the order they began. A flat array rather than a list through the
// frames: a pass reads slots side by side instead of chasing one frame to find the next.
struct WaitSlot {
    WaitNode* node;
    uint64_t ticket;
    void* frame;
    // The frame, physics step or end-of-frame count when the wait began; due only after it.
    int64_t since;
};

// A growable array of slots that writes each new slot once (no zero fill, no copy through the
// stack: both showed up as stalls when thousands of waits begin in one pass).
class SlotBuffer {
public:
    constexpr SlotBuffer() = default;
    SlotBuffer(const SlotBuffer&) = delete;
    SlotBuffer& operator=(const SlotBuffer&) = delete;
    ~SlotBuffer() { std::free(data_); }

    WaitSlot& Append() {
        if (size_ == capacity_) Grow();
        return data_[size_++];
    }
    void Append(const SlotBuffer& other) {
        for (size_t i = 0; i < other.size_; ++i) Append() = other.data_[i];
    }
    WaitSlot& operator[](size_t i) { return data_[i]; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }
    void Swap(SlotBuffer& o) {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }
    WaitSlot* begin() { return data_; }
    WaitSlot* end() { return data_ + size_; }

private:
    void Grow();
    WaitSlot* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

struct WaitList {
    // Outside a pass: every wait. During a pass: the waits begun during it.
    SlotBuffer slots;
    // During a pass: the slots being visited, and those visited but not yet due.
    SlotBuffer current;
    SlotBuffer carried;

    void Append(WaitNode* n, uint64_t ticket, int64_t since) {
        n->ticket = ticket;
        n->linked = true;
        WaitSlot& s = slots.Append();
        s.node = n;
        s.ticket = ticket;
        s.frame = n->handle.address();
        s.since = since;
    }
    void Remove(WaitNode* n);
    void Clear() {
        slots.Clear();
        current.Clear();
        carried.Clear();
    }
};

struct WaitLists {
    WaitList ticks, physics, endOfFrame;
    uint64_t tickets = 0;
    // During the update tick's pass, the frame it ticks (most waits begin there).
    int64_t passFrame = -1;
    int64_t physicsSteps = 0;
    int64_t endOfFrames = 0;
};

// The wait lists are the part of the tasks' context state that the inline hot paths reach; the
// rest of it is private to the module (TasksInternal.h).
struct WaitListsPart : ContextPart {
    WaitLists lists;
};
// The live context's wait lists. Needs a live context.
inline WaitLists& Waits() { return PartOf<WaitListsPart>(ContextSlot::Tasks).lists; }

inline WaitList& ListFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::Physics:
            return Waits().physics;
        case WaitKind::EndOfFrame:
            return Waits().endOfFrame;
        default:
            return Waits().ticks;
    }
}

#ifndef NDEBUG
void CheckMainThreadWait();
#endif

// Lists the node in its phase's waits. Main thread.
template <WaitKind Kind>
inline void EnqueueWait(WaitNode* node) {
#ifndef NDEBUG
    CheckMainThreadWait();
#endif
    WaitLists& w = Waits();
    if constexpr (Kind == WaitKind::Physics)
        w.physics.Append(node, ++w.tickets, w.physicsSteps);
    else if constexpr (Kind == WaitKind::EndOfFrame)
        w.endOfFrame.Append(node, ++w.tickets, w.endOfFrames);
    else
        w.ticks.Append(node, ++w.tickets, w.passFrame >= 0 ? w.passFrame : Time::FrameCount());
}
void EnqueueWait(WaitNode* node);

// EnqueueWait, and hooks the token; false when the token fired meanwhile (do not suspend).
bool BeginWait(WaitNode* node, const CancellationToken& token, uint64_t& registration);
// Unlinks the node and drops its token hook (a frame destroyed while it waits).
void EndWait(WaitNode* node, const CancellationToken& token, uint64_t& registration);

// Reads the token of the awaitable it was made from, which outlives it: both live until the end
// of the co_await expression.
template <class Node, WaitKind Kind>
class WaitAwaiter : public Node {
public:
    template <class Setup>
    WaitAwaiter(const CancellationToken& token, Setup&& setup) : token_(&token) {
        this->kind = Kind;
        setup(static_cast<Node&>(*this));
    }
    explicit WaitAwaiter(const CancellationToken& token) : token_(&token) { this->kind = Kind; }
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    ~WaitAwaiter() {
        if (this->linked || registration_) EndWait(this, *token_, registration_);
    }

    bool await_ready() {
        if (token_->CanBeCanceled() && token_->IsCancellationRequested()) this->cancelled = true;
        return this->cancelled;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        this->handle = h;
        this->promise = PromiseOf(h);
        if (!token_->CanBeCanceled()) {
            EnqueueWait<Kind>(this);
            return true;
        }
        return BeginWait(this, *token_, registration_);
    }
    void await_resume() {
        // Woken by a pass, which leaves the node alone: its slot is already gone.
        this->linked = false;
        if (registration_) EndWait(this, *token_, registration_);
        if (this->cancelled) throw OperationCanceledException();
        if constexpr (std::is_same_v<Node, UntilNode>)
            if (this->error) std::rethrow_exception(std::exchange(this->error, nullptr));
    }

private:
    const CancellationToken* token_;
    uint64_t registration_ = 0;
};

void PostFrameToPool(std::coroutine_handle<> h, PromiseBase* p);
void PostFrameToMain(std::coroutine_handle<> h, PromiseBase* p);

}  // namespace Detail

// Resumes at the next frame's update tick, never in the current frame.
struct NextFrame {
    NextFrame() = default;
    explicit NextFrame(CancellationToken token) : token(std::move(token)) {}
    Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::Frame> operator co_await() const {
        return Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::Frame>(token);
    }
    CancellationToken token;
};

// Resumes at this frame's end-of-frame phase (the next one when awaited during it or after it).
struct EndOfFrame {
    EndOfFrame() = default;
    explicit EndOfFrame(CancellationToken token) : token(std::move(token)) {}
    Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::EndOfFrame> operator co_await() const {
        return Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::EndOfFrame>(token);
    }
    CancellationToken token;
};

// Adds up the frame deltas of the named clock from the await on and resumes at the first update
// tick where the sum reaches seconds; 0 (or less) resumes at the next tick. No default clock:
// scaled and unscaled are both common and a wrong default would be a silent fault.
struct Delay {
    Delay(float seconds, TimeClock clock, CancellationToken token = {})
        : seconds(seconds), clock(clock), token(std::move(token)) {}
    Detail::WaitAwaiter<Detail::DelayNode, Detail::WaitKind::Delay> operator co_await() const {
        return Detail::WaitAwaiter<Detail::DelayNode, Detail::WaitKind::Delay>(token, [this](Detail::DelayNode& n) {
            n.seconds = seconds;
            n.clock = clock;
        });
    }
    float seconds;
    TimeClock clock;
    CancellationToken token;
};

// Tests the condition once per update tick, first at the next frame's tick, never at once. An
// exception from the condition ends the wait and is rethrown at the await.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition, CancellationToken token = {})
        : condition(std::move(condition)), token(std::move(token)) {}
    Detail::WaitAwaiter<Detail::UntilNode, Detail::WaitKind::Until> operator co_await() const {
        return Detail::WaitAwaiter<Detail::UntilNode, Detail::WaitKind::Until>(
            token, [this](Detail::UntilNode& n) { n.predicate = condition; });
    }
    std::function<bool()> condition;
    CancellationToken token;
};

// Resumes right after the next fixed step's physics and contact callbacks (LoopPhase::PostPhysics);
// at time scale 0 it keeps waiting.
struct NextPhysicsStep {
    NextPhysicsStep() = default;
    explicit NextPhysicsStep(CancellationToken token) : token(std::move(token)) {}
    Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::Physics> operator co_await() const {
        return Detail::WaitAwaiter<Detail::WaitNode, Detail::WaitKind::Physics>(token);
    }
    CancellationToken token;
};

// Continues on a worker of the fixed pool. Work there may use files, compression, text encoding,
// the log and the task's own data, nothing else.
struct SwitchToThreadPool {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::PostFrameToPool(h, Detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}
};

// Continues on the main thread at the next update tick (also when already on it).
struct SwitchToMainThread {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::PostFrameToMain(h, Detail::PromiseOf(h));
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
