#include "framework/timers/Timer.h"

#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/TimersUpdater.h"

namespace Halcyra::Timers {

Timer::Timer() : Timer(0) {}
Timer::Timer(int32_t id) : _id(id) {}

Timer::~Timer() = default;

void Timer::Reset() {
    _isPlaying = false;
    _action = nullptr;
    _time = 0.0f;
    _targetTime = kResetTarget;
}

void Timer::Play(std::function<void()> action, float timeDelay, bool ignoreTimeScale) {
    _action = std::move(action);
    _targetTime = timeDelay;
    _isPlaying = true;
    _isIgnoreTimescale = ignoreTimeScale;
}

void Timer::Stop() {
    Reset();
}

void Timer::OnCreate() {
    _time = 0.0f;
    _targetTime = kResetTarget;
    _action = nullptr;
    ++_uses;
    auto* updater = Core::Get<Managers::TimersUpdater>();
    if (updater == nullptr) return;
    if (auto self = weak_from_this().lock()) updater->Add(self);
}

void Timer::ReturnToPool() {
    // The updater list or the caller may be the last owner.
    const std::shared_ptr<Timer> self = weak_from_this().lock();
    Reset();
    if (_listedIn != nullptr) _listedIn->Remove(this);
    if (!self) return;
    if (auto* manager = Core::Get<Managers::ManagerTimers>()) manager->ReturnInstance(self);
}

void Timer::Count() {
    if (!_isPlaying) return;
    _time += _isIgnoreTimescale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    if (_time < _targetTime) return;
    _isPlaying = false;
    // Held and moved out first: the action may cancel this timer, start new ones, or both.
    const std::shared_ptr<Timer> self = weak_from_this().lock();
    const uint32_t use = _uses;
    std::function<void()> action = std::move(_action);
    _action = nullptr;
    if (action) action();
    action = nullptr;
    // The action gave this timer back and someone took it again: it is theirs now.
    if (_uses != use) return;
    ReturnToPool();
}

}  // namespace Halcyra::Timers
