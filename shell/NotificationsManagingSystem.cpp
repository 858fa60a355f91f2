/*
 * Turns each add or remove event into one keyed write on the shared map of notices and sends
 * nothing back. The map is fetched once at wake-up; without it, or with an event that carries no
 * notice, both handlers do nothing.
 */
#include "shell/NotificationsManagingSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Notifications {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void NotificationsManagingSystem::OnAwake() {
    auto* data = Core::Get<DataNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
}

void NotificationsManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::ListenGlobalEvent<NotificationRemoveEvent>(this);
}

void NotificationsManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<NotificationRemoveEvent>(this);
}

// The id is read before the pointer is moved, since a moved-from pointer is empty. The key lookup
// picks the call: SetValue for an id already in the map, Add for a new one.
void NotificationsManagingSystem::handleCallback(NotificationAddEvent arguments) {
    if (!_data || !arguments.Value) return;
    auto& map = _data->Notifications;
    const std::int32_t id = arguments.Value->Id();
    if (map.IndexOfKey(id) >= 0)
        map.SetValue(id, std::move(arguments.Value));
    else
        map.Add(id, std::move(arguments.Value));
}

void NotificationsManagingSystem::handleCallback(NotificationRemoveEvent arguments) {
    if (!_data || !arguments.Value) return;
    _data->Notifications.Remove(arguments.Value->Id());
}

}  // namespace Boltwick::Notifications
