#pragma once
// The headless local notifications: what is pending and displayed, and the phone's part, driven
// by tests. Every call and report is recorded ("notifications" in ServiceLog). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/services/LocalNotifications.h"

namespace Engine::Services {

class NotificationsStandIn {
public:
    // The channels of the last Initialize.
    static std::vector<GameNotificationChannel> Channels();
    // Pending notices in scheduling order, and the displayed ones in delivery order.
    static std::vector<std::shared_ptr<const PendingNotification>> Pending();
    static std::vector<std::shared_ptr<const PendingNotification>> Displayed();
    // The pending notice with this id, or null.
    static std::shared_ptr<const PendingNotification> PendingWithId(int32_t id);

    // The phone shows a pending notice: it moves to the displayed ones and the managers hear
    // LocalNotificationDelivered at a later update tick. False when no pending notice has the serial.
    static bool Deliver(int64_t serial);
    // The phone drops a pending notice unshown: the managers hear LocalNotificationExpired.
    static bool Expire(int64_t serial);
};

}  // namespace Engine::Services
