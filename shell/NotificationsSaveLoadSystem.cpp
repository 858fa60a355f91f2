/*
 * Copies notices between the saved game data and the live map. Waking fills the map straight from
 * the save, without sending add events, so loading does not trigger a save of its own. After that
 * both events lead to the same full rewrite of the saved list.
 */
#include "shell/NotificationsSaveLoadSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/LocalStorage.h"
#include "shell/NotificationsExtensions.h"

namespace Boltwick::Notifications {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Save::LocalStorage;

void NotificationsSaveLoadSystem::OnAwake() {
    auto* data = Core::Get<DataNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
    const auto& save = LocalStorage::GameData();
    if (!_data || !save) return;
    // Entries are keyed by their saved id, so of two saved notices with the same id the later one
    // stays.
    for (const auto& saved : save->Notifications) {
        auto notification = NotificationsExtensions::ConvertToNotification(saved);
        auto& map = _data->Notifications;
        if (map.IndexOfKey(saved.Id) >= 0)
            map.SetValue(saved.Id, std::move(notification));
        else
            map.Add(saved.Id, std::move(notification));
    }
}

void NotificationsSaveLoadSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::ListenGlobalEvent<NotificationRemoveEvent>(this);
}

void NotificationsSaveLoadSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<NotificationRemoveEvent>(this);
}

void NotificationsSaveLoadSystem::handleCallback(NotificationAddEvent) { Save(); }
void NotificationsSaveLoadSystem::handleCallback(NotificationRemoveEvent) { Save(); }

// Reads the map and not the event, so it relies on the event having been applied already; run
// earlier, it would miss the notice just added. The new list is built aside and moved in at the
// end, in the map's order.
void NotificationsSaveLoadSystem::Save() {
    const auto& save = LocalStorage::GameData();
    if (!_data || !save) return;
    std::vector<StorageNotification> saved;
    const auto& map = _data->Notifications;
    saved.reserve(static_cast<std::size_t>(map.Count()));
    for (int i = 0; i < map.Count(); ++i)
        saved.push_back(NotificationsExtensions::ConvertToStorageNotification(map.Values()[static_cast<std::size_t>(i)]));
    save->Notifications = std::move(saved);
}

}  // namespace Boltwick::Notifications
