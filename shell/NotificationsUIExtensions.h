#pragma once
// How a notification looks in the list: its icon and the sub-widgets of its entry.
#include <memory>
#include <optional>

#include "engine/reactive/Disposable.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/SpriteAssetsId.h"
#include "shell/NotificationWidget.h"
#include "shell/Notifications.h"

namespace Boltwick::Notifications {

class NotificationsUIExtensions {
public:
    // The icon's id: none for a notice that is no game-video notice; the published icon for
    // publishing and published, the shot icon for shot videos, the shooting icon otherwise.
    static std::optional<AssetLibraries::SpriteAssetsId> GetNotificationIconId(const INotification* notification);
    // That icon from the scene's sprite library; null without one.
    static Engine::Sprite* GetNotificationIcon(const INotification* notification);

    // Gives the entry's previous sub-widgets back to their pools, then adds the notice's own:
    // shooting and publishing a progress bar that follows the video's elapsed time (its
    // subscription goes into bag), shot and editing a close button, published the reward row
    // and a close button. A close button sends NotificationRemoveEvent for the notice.
    static void InitNotificationWidgets(NotificationWidget& widget, const std::shared_ptr<INotification>& notification,
                                        Engine::CompositeDisposable& bag);

    // The time-left text of the progress bar: the minutes and seconds components of the time
    // left, joined by ":" without padding; whole hours are not shown (65 s gives "1:5").
    static std::string TimeLeftText(float durationSeconds, float elapsedSeconds);
};

}  // namespace Boltwick::Notifications
