#include "framework/timers/TimersUpdater.h"

#include "framework/timers/Timer.h"

namespace Halcyra::Managers {

using Timers::Timer;

TimersUpdater::TimersUpdater() = default;

TimersUpdater::~TimersUpdater() {
    for (auto& timer : _timers)
        if (timer) timer->_listedIn = nullptr;
}

void TimersUpdater::Add(const std::shared_ptr<Timer>& timer) {
    if (!timer || timer->_listedIn == this) return;
    if (timer->_listedIn != nullptr) timer->_listedIn->Remove(timer.get());
    timer->_listedIn = this;
    timer->_listIndex = _timers.size();
    _timers.push_back(timer);
}

void TimersUpdater::Remove(Timer* timer) {
    if (timer == nullptr || timer->_listedIn != this) return;
    // A hole, not an erase: a walk in progress must not skip the timer behind this one.
    const std::shared_ptr<Timer> released = std::move(_timers[timer->_listIndex]);
    timer->_listedIn = nullptr;
    ++_dead;
    if (_walkers == 0 && _dead * 2 > _timers.size()) Compact();
}

void TimersUpdater::Activate() {
    _isActive = true;
}

void TimersUpdater::Deactivate() {
    _isActive = false;
}

void TimersUpdater::Dispose() {
    Deactivate();
    _isActive = false;
}

void TimersUpdater::Tick() {
    if (!_isActive) return;
    ++_walkers;
    // Also when an action throws: the holes are closed once no walk is left.
    struct WalkEnd {
        TimersUpdater& updater;
        ~WalkEnd() {
            if (--updater._walkers == 0 && updater._dead > 0) updater.Compact();
        }
    } end{*this};
    // By index over the live list: timers appended meanwhile are reached.
    for (size_t i = 0; i < _timers.size() && _isActive; ++i) {
        Timer* timer = _timers[i].get();
        if (timer != nullptr) timer->Count();
    }
}

void TimersUpdater::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (!_timers[i]) continue;
        if (kept != i) _timers[kept] = std::move(_timers[i]);
        _timers[kept]->_listIndex = kept;
        ++kept;
    }
    _timers.resize(kept);
    _dead = 0;
}

}  // namespace Halcyra::Managers
