#pragma once
// Advances the scene's running timers once per frame, in the order they were taken. Registered
// in the Core after ManagerTimers and before any scene system, so timers fire before the systems
// tick. The walk: every timer still listed is advanced exactly once; one appended during the walk
// (an action starting a new delayed action) is reached in the same walk; one that leaves (fired
// or cancelled) takes nothing else with it. An action that deactivates the updater ends the walk.
// A failure raised by an action ends the walk for that frame and propagates.
// In Halcyra::Managers with the other managers: a top-level namespace Managers would make
// `Managers::` ambiguous wherever `using namespace Halcyra` is.
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Halcyra::Timers {
class Timer;
}

namespace Halcyra::Managers {

class TimersUpdater : public SystemBase, public ITick {
public:
    TimersUpdater();
    TimersUpdater(const TimersUpdater&) = delete;
    TimersUpdater& operator=(const TimersUpdater&) = delete;
    // The timers still listed are listed nowhere afterwards.
    ~TimersUpdater() override;

    // Appends the timer. One listed here already stays where it is; one listed with another
    // updater moves here (a timer is listed at most once).
    void Add(const std::shared_ptr<Timers::Timer>& timer);
    // Takes the timer out; nothing when it is not listed here.
    void Remove(Timers::Timer* timer);
    // The number of timers listed.
    size_t Count() const { return _timers.size() - _dead; }
    bool IsActive() const { return _isActive; }

    void Activate() override;
    void Deactivate() override;
    // Deactivates; the list stays as it is.
    void Dispose() override;
    // The per-frame walk; nothing while inactive.
    void Tick() override;

private:
    // Closes the holes left by removals and renumbers the timers' places.
    void Compact();

    std::vector<std::shared_ptr<Timers::Timer>> _timers;
    size_t _dead = 0;
    int _walkers = 0;
    bool _isActive = true;
};

}  // namespace Halcyra::Managers
