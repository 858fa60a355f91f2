/*
 * Builds one notification from two localization keys and the cross icon, then sends it as a global
 * event, so callers such as GarageWindow need no access to the notification screen.
 */
#include "garage/InfoNotices.h"

#include <utility>

#include "framework/assets/SpriteLibraryExtensions.h"
#include "framework/events/EventsExtensions.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Garage {

void ShowRefusalNotice(const void* sender, const std::string& titleKey, const std::string& messageKey) {
    using Localization::LocalizationExtensions;
    Notifications::ShowInfoNotificationEvent notice;
    notice.Title = LocalizationExtensions::Localize(titleKey);
    notice.Message = LocalizationExtensions::Localize(messageKey);
    notice.Icon = Engine::Ref<Engine::Sprite>(
        AssetLibraries::SpriteLibraryExtensions::GetSpriteWithThisId(AssetLibraries::SpriteAssetsId::CrossCircleIcon));
    // Zero stands for no time limit: the notice waits for the player.
    notice.Duration = 0;
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(sender, std::move(notice));
}

}  // namespace Boltwick::Garage
