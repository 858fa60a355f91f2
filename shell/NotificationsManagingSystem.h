#pragma once
// Applies the list events to DataNotifications: an add stores the notification under its Id (one
// with that Id already there is replaced), a remove takes the entry with the notification's Id
// out (an unknown Id is ignored). Registered first of the list's systems, so the others hear an
// event after it has been applied.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataNotifications.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

class NotificationsManagingSystem : public Halcyra::Managers::SystemBase,
                                    public Halcyra::IAwake,
                                    public Halcyra::IListen<NotificationAddEvent>,
                                    public Halcyra::IListen<NotificationRemoveEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(NotificationAddEvent arguments) override;
    void handleCallback(NotificationRemoveEvent arguments) override;

private:
    std::shared_ptr<DataNotifications> _data;
};

}  // namespace Boltwick::Notifications
