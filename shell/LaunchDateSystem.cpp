/*
 * Carries the previous launch date from the saved record into the scene's DataLaunchDate, then
 * overwrites the record with the current time on disposal. The copy has to come before Dispose,
 * because both use the same LastLaunchDate field.
 */
#include "shell/LaunchDateSystem.h"

#include "engine/base/Clock.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/JsonDateTime.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Save::Systems {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void LaunchDateSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::MoneyValueSyncedEvent>(this);
}

void LaunchDateSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::MoneyValueSyncedEvent>(this);
}

void LaunchDateSystem::Dispose() {
    SystemBase::Dispose();
    if (const auto& data = LocalStorage::GameData()) data->LastLaunchDate = Engine::Clock::UtcNow();
}

void LaunchDateSystem::OnAwake() {
    auto* data = Core::Get<DataLaunchDate>();
    // Shares ownership of the component, so the pointer stays valid for a late event; it is null
    // when no shared pointer owns the component.
    _dataLaunchDate = data != nullptr ? data->weak_from_this().lock() : nullptr;
}

void LaunchDateSystem::handleCallback(Career::MoneyValueSyncedEvent) {
    if (!_dataLaunchDate) return;
    const auto& data = LocalStorage::GameData();
    _dataLaunchDate->PreviousLaunchDate = data ? data->LastLaunchDate : JsonDateTime(0);
}

}  // namespace Boltwick::Save::Systems
