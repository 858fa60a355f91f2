/*
 * Registers the notification data and its systems with the holder it is given, in one fixed
 * sequence and without keeping the holder.
 */
#include "shell/InGameNotificationsPack.h"

#include "framework/core/IComponentHolder.h"
#include "shell/DataNotifications.h"
#include "shell/InfoNotificationsSystem.h"
#include "shell/NotificationsGameVideosSystem.h"
#include "shell/NotificationsManagingSystem.h"
#include "shell/NotificationsSaveLoadSystem.h"
#include "shell/UIInfoNotificationsSystem.h"
#include "shell/UINotificationsSystem.h"

namespace Boltwick::Notifications {

void InGameNotificationsPack::Link(::Components::IComponentHolder* componentHolder) {
    // Without a holder nothing is registered.
    if (componentHolder == nullptr) return;
    // The data goes in ahead of the systems, so it is already present in the holder when each of
    // them is added. Moving a line changes the registration order.
    componentHolder->Add<DataNotifications>();
    componentHolder->Add<NotificationsManagingSystem>();
    componentHolder->Add<NotificationsGameVideosSystem>();
    componentHolder->Add<NotificationsSaveLoadSystem>();
    componentHolder->Add<UINotificationsSystem>();
    componentHolder->Add<UIInfoNotificationsSystem>();
    componentHolder->Add<InfoNotificationsSystem>();
}

}  // namespace Boltwick::Notifications
