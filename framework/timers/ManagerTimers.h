#pragma once
// Owns the scene's timer pool and fills it with timers 0 to 1999 when the Core wakes it; takes
// hand out the newest idle timer, so 1999 comes first, then the most recently returned one. An
// empty pool makes the next id (2000, 2001, ...); the pool never shrinks while the scene lives.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/pools/Pool.h"
#include "framework/timers/Timer.h"

namespace Halcyra::Managers {

class ManagerTimers : public SystemBase, public IAwake {
public:
    static constexpr int32_t kPrepared = 2000;

    ManagerTimers();
    ~ManagerTimers() override;

    // Registers the 2000 prepared timers.
    void OnAwake() override;
    // A timer from this manager's pool, playing the action after delay seconds (unscaled when
    // ignoreTimescale); null when the manager has no pool.
    std::shared_ptr<Timers::Timer> PlayAction(std::function<void()> action, float delay,
                                              bool ignoreTimescale);
    // Straight into the pool: no reset, not taken out of the updater list (for unlisted timers).
    void ReturnInstance(const std::shared_ptr<Timers::Timer>& instance);

    // The pool; null when there is none.
    Pools::Pool<Timers::Timer>* Pool() const { return _pool.get(); }

private:
    std::unique_ptr<Pools::Pool<Timers::Timer>> _pool;
};

}  // namespace Halcyra::Managers
