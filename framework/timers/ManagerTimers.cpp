/*
 * Hands out timers that are already playing: the pool is made empty in the constructor, filled on
 * waking, and drawn on by PlayAction.
 */
#include "framework/timers/ManagerTimers.h"

#include "framework/timers/TimersPool.h"

namespace Halcyra::Managers {

ManagerTimers::ManagerTimers() : _pool(std::make_unique<Pools::TimersPool>()) {}

ManagerTimers::~ManagerTimers() = default;

void ManagerTimers::OnAwake() {
    _pool->Register(kPrepared);
}

std::shared_ptr<Timers::Timer> ManagerTimers::PlayAction(std::function<void()> action, float delay,
                                                         bool ignoreTimescale) {
    if (!_pool) return nullptr;
    std::shared_ptr<Timers::Timer> timer = _pool->GetInstance();
    // Play must follow the take, because OnCreate clears the action and resets the delay.
    if (timer) timer->Play(std::move(action), delay, ignoreTimescale);
    return timer;
}

void ManagerTimers::ReturnInstance(const std::shared_ptr<Timers::Timer>& instance) {
    if (_pool) _pool->ReturnInstance(instance);
}

}  // namespace Halcyra::Managers
