#pragma once
// The phone's local notifications: a manager component, channels, notices scheduled for a local
// date and time, cancel by id, dismiss what is displayed, and the delivered and expired reports.
//
// Scheduled notices belong to the phone, not to a manager: they stay pending when the manager's
// object goes. The reports reach every live, initialised manager at a later update tick, never
// inside the call that caused them and never a manager whose object was destroyed. Headless, the
// stand-in (NotificationsStandIn.h) keeps the notices and tests deliver or expire them; a phone
// backend implements INotificationsPlatform. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"

namespace Engine::Services {

struct GameNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct GameNotification {
    std::string Title;
    std::string Body;
    // Local time.
    DateTime DeliveryTime;
    std::string SmallIcon;
    std::string LargeIcon;
    // A notice scheduled with the id of a pending one replaces it; none: the notice has no id.
    std::optional<int32_t> Id;
};

// A scheduled notice. Main thread only.
class PendingNotification {
public:
    PendingNotification(GameNotification notification, int64_t serial)
        : notification_(std::move(notification)), serial_(serial) {}

    const GameNotification& Notification() const { return notification_; }
    // Unique for the context, from 1 in scheduling order: what the record and the tests name it by.
    int64_t Serial() const { return serial_; }
    // Whether a phone backend schedules it again when the app comes back before it was shown
    // (false by default). The stand-in only records the setting.
    bool Reschedule() const { return reschedule_; }
    void SetReschedule(bool reschedule);

private:
    GameNotification notification_;
    int64_t serial_;
    bool reschedule_ = false;
};

// Add it to an object the caller makes (and keeps alive as long as it wants reports).
class LocalNotificationsManager final : public Component {
public:
    LocalNotificationsManager() = default;
    // One manager per object it was made for: a copy would be a second listener nobody set up.
    LocalNotificationsManager(const LocalNotificationsManager&) = delete;
    ~LocalNotificationsManager() override;

    // Sets up the channels (notices go to the first) and starts the reports. Call before scheduling;
    // a second call replaces the channels.
    void Initialize(std::vector<GameNotificationChannel> channels);
    bool Initialized() const { return initialized_; }

    // A blank notice to fill in and schedule.
    GameNotification CreateNotification() const { return {}; }
    // Schedules the notice; one with the id of a pending notice replaces that one. Before
    // Initialize (or once the object is being destroyed) nothing is scheduled: an error is logged
    // and the result is null.
    std::shared_ptr<PendingNotification> ScheduleNotification(const GameNotification& notification);
    // Cancels the pending notice with this id; an id nobody holds does nothing.
    void CancelNotification(int32_t id);
    // Removes every displayed notice of the app.
    void DismissAllNotifications();

    // A pending notice was shown to the player.
    Signal<const PendingNotification&>& LocalNotificationDelivered() { return delivered_; }
    // A pending notice's time passed without it being shown (the app was away, the phone dropped it).
    Signal<const PendingNotification&>& LocalNotificationExpired() { return expired_; }

protected:
    void OnDestroy() override;

private:
    friend struct NotificationReports;
    bool initialized_ = false;
    Signal<const PendingNotification&> delivered_;
    Signal<const PendingNotification&> expired_;
};

// What a phone's notification service offers the managers. Called on the main thread.
class INotificationsPlatform {
public:
    virtual ~INotificationsPlatform() = default;
    virtual void Initialize(const std::vector<GameNotificationChannel>& channels) = 0;
    // A notice with the id of a pending one replaces it.
    virtual void Schedule(const std::shared_ptr<PendingNotification>& entry) = 0;
    // The entry's reschedule flag changed.
    virtual void RescheduleChanged(const PendingNotification& entry) = 0;
    virtual void Cancel(int32_t id) = 0;
    virtual void DismissAll() = 0;
};

// Installs a phone backend for this context; nullptr puts the stand-in back. Main thread only.
void SetNotificationsPlatform(std::shared_ptr<INotificationsPlatform> platform);

// The platform's reports: any thread; each reaches every live, initialised manager at a later
// update tick.
struct NotificationReports {
    static void Delivered(std::shared_ptr<const PendingNotification> entry);
    static void Expired(std::shared_ptr<const PendingNotification> entry);
};

}  // namespace Engine::Services
