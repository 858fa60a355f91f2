/*
 * Turns each notification event into a shown panel and a timer that hides it again. At most one
 * timer is held, in _timer, and it belongs to the toast on screen: a new event returns the old
 * timer before it shows its own panel.
 */
#include "shell/UIInfoNotificationsSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/timers/ManagerTimers.h"
#include "shell/InfoNotificationPanel.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Notifications {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

void UIInfoNotificationsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ShowInfoNotificationEvent>(this);
}

void UIInfoNotificationsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ShowInfoNotificationEvent>(this);
}

void UIInfoNotificationsSystem::handleCallback(ShowInfoNotificationEvent arguments) {
    // Without this the earlier countdown would close the new toast: a 5 s toast replaced after 3 s
    // would hide its successor 2 s later.
    if (_timer) {
        _timer->ReturnToPool();
        _timer = nullptr;
    }
    auto settings = std::make_shared<InfoNotificationPanelSettings>();
    settings->Icon = arguments.Icon;
    settings->Title = std::move(arguments.Title);
    settings->Message = std::move(arguments.Message);
    UIExtensions::ShowScreen(this, UIIDs::InfoNotificationPanel, std::move(settings));

    auto* timers = Core::Get<Halcyra::Managers::ManagerTimers>();
    if (timers == nullptr) return;
    // The comparison is strict: 0.3, 0 and negative durations give 4 s, while 2.5 stays 2.5.
    const float duration = arguments.Duration > kShortestDuration ? arguments.Duration : kDefaultDuration;
    std::weak_ptr<Halcyra::Managers::SystemBase> weak = weak_from_this();
    _timer = timers->PlayAction(
        [this, weak] {
            // The timer can outlive the system, so the weak pointer is checked before anything
            // touches this.
            if (weak.expired()) return;
            _timer = nullptr;
            UIExtensions::HideScreen(this, UIIDs::InfoNotificationPanel);
        },
        duration, false);
}

}  // namespace Boltwick::Notifications
