/*
 * Copies notifications to and from their saved records field by field, so a new field has to be
 * added in both methods or it is lost on the way.
 */
#include "shell/NotificationsExtensions.h"

namespace Boltwick::Notifications {

// The result is a game-video notification whatever the record held: a plain notice that was saved
// comes back as one with type None and zero rewards.
std::shared_ptr<INotification> NotificationsExtensions::ConvertToNotification(const StorageNotification& n) {
    return std::make_shared<GameVideoNotification>(n.Id, n.Title, n.Message, n.GameVideoId, n.Type, n.MoneyReward,
                                                   n.SubscribersReward);
}

StorageNotification NotificationsExtensions::ConvertToStorageNotification(
    const std::shared_ptr<INotification>& notification) {
    StorageNotification saved;
    if (notification == nullptr) return saved;
    saved.Id = notification->Id();
    saved.Title = notification->Title();
    saved.Message = notification->Message();
    if (const auto* video = dynamic_cast<const IGameVideoNotification*>(notification.get())) {
        saved.Type = video->Type();
        saved.MoneyReward = video->MoneyReward();
        saved.SubscribersReward = video->SubscribersReward();
        saved.GameVideoId = video->VideoId();
    }
    return saved;
}

}  // namespace Boltwick::Notifications
