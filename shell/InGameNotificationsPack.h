#pragma once
// The menu scene's in-game notifications: registering the pack links it, and it registers
// DataNotifications and then, in order, NotificationsManagingSystem, NotificationsGameVideosSystem,
// NotificationsSaveLoadSystem, UINotificationsSystem, UIInfoNotificationsSystem and
// InfoNotificationsSystem at that point of the scene's order. The pack itself is not stored.
#include "framework/core/IComponentWrapper.h"

namespace Boltwick::Notifications {

class InGameNotificationsPack final : public Framework::Components::IComponentWrapper {
public:
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Notifications
