#pragma once
// Push: the game's use of the phone's local notifications. Not the push-token sender
// (Backend::Push).
//  - a start-up hook makes the notification manager on an object kept across scene loads, sets up
//    the game's one channel and follows the application's focus
//  - the comeback reminder: due 24 h after the latest focus change (id BE_BACK_NOTIFICATION_ID),
//    in the device's language (Russian or English), whatever language the game shows; a focus
//    gain first dismisses the app's displayed notices, one fresh frame after the change
//  - ScheduleNotification / SendNotification for the work-done notices; dates are local time
// Its state belongs to the engine context. Main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/services/LocalNotifications.h"
#include "engine/tasks/Task.h"

namespace Boltwick::PushNotifications {

class Push {
public:
    static constexpr const char* CHANNEL_ID = "channel_id";
    static constexpr const char* CHANNEL_NAME = "Default Game Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr const char* SMALL_ICON = "icon_0";
    static constexpr const char* LARGE_ICON = "icon_1";
    static constexpr std::int32_t BE_BACK_NOTIFICATION_ID = 2147483647;
    static constexpr std::int32_t BE_BACK_NOTIFICATION_DELAY_SECONDS = 86400;

    // Call once at program start, before the first scene loads (an engine reset drops the hook).
    static void RegisterStartupHook();

    // A notice without a fixed id, rescheduled by the phone when the app comes back before it
    // was shown. deliveryTime is local time.
    static void ScheduleNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime);
    // Schedules the notice with the game's icons (and the id when given) and sets the pending
    // entry's reschedule flag. Before the hook ran, or once the manager's object is gone, nothing
    // is scheduled and a warning is logged.
    static void SendNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime,
                                 std::optional<std::int32_t> id, bool reschedule);
    // Replaces the comeback reminder: due now (local time) + 24 h.
    static void ScheduleOnExit();
    // The device language is Russian (the reminder tests the language itself).
    static bool ru();

    // The manager; null before the hook ran or once its object is gone.
    static Engine::Services::LocalNotificationsManager* Manager();

private:
    // The hook.
    static void Initialize();
    static Engine::Task<void> FocusRoutine(bool hasFocus);
    static void OnExpired(const Engine::Services::PendingNotification& notification);
};

}  // namespace Boltwick::PushNotifications
