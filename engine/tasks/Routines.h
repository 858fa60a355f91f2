#pragma once
// Routines: coroutines owned by a component (or by the global runner) that end, without
// resuming, when their owner's object is deactivated or destroyed.
//
// A routine is a callable returning Task<void>; it is kept alive while the routine runs, so a
// coroutine lambda may capture by value. Stopping a routine destroys its frame and the frames of
// the tasks it is awaiting (the chain of awaits below it); tasks it started but does not await
// run on. A chain link that is on a worker when the routine stops is destroyed when it comes
// back to the main thread.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace Detail {
struct RoutineBody {
    virtual ~RoutineBody() = default;
    virtual Task<void> Invoke() = 0;
};
template <class F>
struct RoutineBodyOf final : RoutineBody {
    explicit RoutineBodyOf(F f) : fn(std::move(f)) {}
    Task<void> Invoke() override { return fn(); }
    F fn;
};
struct RoutineState;
}  // namespace Detail

// A handle to a started routine. Copies refer to the same routine; dropping it changes nothing.
class Routine {
public:
    Routine() = default;
    explicit Routine(std::weak_ptr<Detail::RoutineState> state) : state_(std::move(state)) {}
    // Started, not ended and not stopped.
    bool IsRunning() const;
    // Ends it without resuming it; nothing when it has ended. A routine stopping itself runs on
    // until its next await.
    void Stop() const;

private:
    std::weak_ptr<Detail::RoutineState> state_;
};

namespace Detail {
// owner null with global false throws; global routines have no owner.
Routine StartRoutine(Component* owner, bool global, std::unique_ptr<RoutineBody> body);
}

// Runs body at once up to its first await (a body without waits has ended when this returns),
// then as its awaits say, until it ends, is stopped, or owner's object stops being active in
// hierarchy or is destroyed (disabling only the component does not end it). Throws
// std::invalid_argument for a null owner and std::logic_error when owner's object is inactive or
// destroyed. A failure inside the routine is logged. Main thread.
template <class F>
Routine StartRoutine(Component* owner, F&& body) {
    static_assert(std::is_invocable_r_v<Task<void>, std::decay_t<F>&>, "a routine body returns Task<void>");
    return Detail::StartRoutine(owner, false, std::make_unique<Detail::RoutineBodyOf<std::decay_t<F>>>(std::forward<F>(body)));
}

// Same as routine.Stop().
void StopRoutine(const Routine& routine);
// Stops every running routine of owner. Null does nothing.
void StopAllRoutines(Component* owner);
// Running routines of owner.
int RoutineCount(const Component* owner);

// The runner for routines of objects that are not components: they live until they end or are
// stopped, across scene loads, and must reach scene objects only through Refs.
class GlobalRoutines {
public:
    // As StartRoutine, without an owner. Main thread.
    template <class F>
    static Routine Start(F&& body) {
        static_assert(std::is_invocable_r_v<Task<void>, std::decay_t<F>&>, "a routine body returns Task<void>");
        return Detail::StartRoutine(nullptr, true,
                                    std::make_unique<Detail::RoutineBodyOf<std::decay_t<F>>>(std::forward<F>(body)));
    }
    static void StopAll();
    static int Count();
};

}  // namespace Engine
