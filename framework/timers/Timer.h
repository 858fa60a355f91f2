#pragma once
// A pooled one-shot timer. Taken from the scene's ManagerTimers (OnCreate resets it and lists it
// with the scene's TimersUpdater), played with an action and a delay, advanced once per frame by
// the updater; when the frame times added since it started reach the delay it stops, runs the
// action and goes back to the pool. ReturnToPool is also how a caller cancels it. Timers are
// owned by shared_ptr (the pool, the updater list and the caller's handle share them).
//
// Caller contract: forget the handle once the action has run; a kept handle may later cancel
// another caller's action after the pool has handed the timer out again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/IPoolable.h"
#include "framework/core/LifeCycle.h"
#include "framework/entities/IComponent.h"
#include "framework/pools/PoolMark.h"

namespace Halcyra::Managers {
class TimersUpdater;
}

namespace Halcyra::Timers {

class Timer : public IComponent,
              public virtual IPoolable,
              public ITick,
              public Pools::PoolMark,
              public std::enable_shared_from_this<Timer> {
public:
    // The delay a timer holds after every reset.
    static constexpr float kResetTarget = 0.1f;

    Timer();
    explicit Timer(int32_t id);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() override;

    // The sequence number given by the pool that made it; 0 without one.
    int32_t Id() const override { return _id; }
    // Seconds counted since the timer was started.
    float Time() const { return _time; }
    float TargetTime() const { return _targetTime; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsIgnoreTimescale() const { return _isIgnoreTimescale; }
    bool HasAction() const { return static_cast<bool>(_action); }

    // Sets the action, the delay, the playing flag and the time base (unscaled when
    // ignoreTimeScale); the counted time and the updater list stay as they are.
    void Play(std::function<void()> action, float timeDelay, bool ignoreTimeScale);
    // Stopped, no action, time 0, delay reset; stays listed and out of the pool until ReturnToPool.
    void Stop();
    // One step, as the updater runs it.
    void Tick() override { Count(); }
    // The pool's take: time 0, delay reset, no action, listed with the TimersUpdater of
    // Core::Instance() (not listed, so never firing, when there is none).
    void OnCreate() override;
    // Stopped, no action, time 0, delay reset, out of the updater list that holds it, and back in
    // the pool of the ManagerTimers of Core::Instance(). A second call changes nothing more.
    void ReturnToPool() override;

private:
    friend class Managers::TimersUpdater;

    // Adds the frame time (unscaled or scaled); at the target: stops, runs the action, returns.
    void Count();
    void Reset();

    const int32_t _id;
    float _time = 0.0f;
    float _targetTime = kResetTarget;
    std::function<void()> _action;
    bool _isPlaying = false;
    bool _isIgnoreTimescale = false;
    // Where the timer is listed, kept by that updater, so leaving the list needs no search.
    Managers::TimersUpdater* _listedIn = nullptr;
    size_t _listIndex = 0;
    // Counts takes, so a fired timer that its own action gave back and someone took again is
    // left to its new user.
    uint32_t _uses = 0;
};

}  // namespace Halcyra::Timers
