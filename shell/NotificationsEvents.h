#pragma once
// The global events of the in-game notifications: a short toast, and the notification list's
// add and remove.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "shell/Notifications.h"

namespace Boltwick::Notifications {

// Shows the info panel with these texts; it hides itself after Duration seconds of game time,
// or after the default 4 s when Duration is 0.3 or less.
struct ShowInfoNotificationEvent {
    std::string Title;
    std::string Message;
    // May be empty: the panel then shows no icon.
    Engine::Ref<Engine::Sprite> Icon;
    float Duration = 0;
};

// Puts the notification into the list under its Id (replacing one with the same Id).
struct NotificationAddEvent {
    std::shared_ptr<INotification> Value;
};

// Takes the entry with the notification's Id out of the list.
struct NotificationRemoveEvent {
    std::shared_ptr<INotification> Value;
};

}  // namespace Boltwick::Notifications
