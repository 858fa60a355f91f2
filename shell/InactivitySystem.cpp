/*
 * Measures the time since the previous launch once and reports it as whole days. OnAwake finds the
 * date, Activate starts listening, and the first event that arrives with a filled date ends the
 * check for good, whether or not anything is sent.
 */
#include "shell/InactivitySystem.h"

#include "engine/base/Clock.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/SaveEvents.h"

namespace Boltwick::Save::Systems {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void InactivitySystem::OnAwake() {
    auto* data = Core::Get<DataLaunchDate>();
    // Takes shared ownership, so the date outlives its registration if need be.
    _dataLaunchDate = data != nullptr ? data->weak_from_this().lock() : nullptr;
}

void InactivitySystem::Activate() {
    // After the check, a later activation does not listen again.
    if (_dataLaunchDate && !_isChecked) EventsExtensions::ListenGlobalEvent<Career::MoneyValueSyncedEvent>(this);
}

void InactivitySystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::MoneyValueSyncedEvent>(this);
}

void InactivitySystem::handleCallback(Career::MoneyValueSyncedEvent) {
    // LaunchDateSystem hears the event first; until it has filled the date there is nothing to
    // compare with.
    if (_isChecked || !_dataLaunchDate || _dataLaunchDate->PreviousLaunchDate == Engine::DateTime::MinValue())
        return;
    // Set before sending, so a sync event raised by a listener cannot start a second check.
    _isChecked = true;
    EventsExtensions::UnlistenGlobalEvent<Career::MoneyValueSyncedEvent>(this);
    // 47 hours count as 1 day and are sent; 23 hours count as 0 and are not.
    const int days = (Engine::Clock::UtcNow() - _dataLaunchDate->PreviousLaunchDate).Days();
    if (days >= kMinDays && days <= kMaxDays) EventsExtensions::SendGlobalEvent(this, InactivityDayEvent{days});
}

}  // namespace Boltwick::Save::Systems
