#pragma once
// Between the notification list and its saved form (GameData.Notifications).
#include <memory>

#include "shell/Notifications.h"
#include "shell/StorageNotification.h"

namespace Boltwick::Notifications {

class NotificationsExtensions {
public:
    // A game-video notification with every field copied (GameVideoId becomes VideoId).
    static std::shared_ptr<INotification> ConvertToNotification(const StorageNotification& notification);
    // A game-video notification's fields; any other keeps Id, Title and Message with type None and
    // zero rewards and video id; null gives the all-zero record.
    static StorageNotification ConvertToStorageNotification(const std::shared_ptr<INotification>& notification);
};

}  // namespace Boltwick::Notifications
