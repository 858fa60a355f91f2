/*
 * Keeps the notification popup in step with the menu state and the notification list. Menu events
 * show or hide it, list events rebuild it while it is open, and both ways of showing end in Show,
 * which builds new settings each time. Closing does not hide the popup directly: it sends a menu
 * event, and this system's own handler then hides it.
 */
#include "shell/UINotificationsSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/NotificationsPopup.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Notifications {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Menu::MenuStates;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Core hands out raw pointers; locking weak_from_this turns them into shared ownership, so both
// components stay valid as long as this system holds them. An absent component leaves its pointer
// null, which the later methods check.
void UINotificationsSystem::OnAwake() {
    auto* data = Core::Get<DataNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
    auto* menuState = Core::Get<Menu::DataMenuState>();
    _menuState = menuState ? menuState->weak_from_this().lock() : nullptr;
}

void UINotificationsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::ListenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::ListenGlobalEvent<NotificationRemoveEvent>(this);
}

void UINotificationsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<NotificationAddEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<NotificationRemoveEvent>(this);
}

void UINotificationsSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    // Decided from the event's value, so the result does not depend on whether DataMenuState has
    // been updated yet.
    if (arguments.Value == MenuStates::Notifications)
        Show();
    else
        UIExtensions::HideScreen(this, UIIDs::NotificationsPopup);
}

void UINotificationsSystem::handleCallback(NotificationAddEvent) { ShowIfOpen(); }
void UINotificationsSystem::handleCallback(NotificationRemoveEvent) { ShowIfOpen(); }

// List events carry no menu state, so here the stored one decides; without it the popup is not
// reopened.
void UINotificationsSystem::ShowIfOpen() {
    if (_menuState && _menuState->State.Value() == MenuStates::Notifications) Show();
}

void UINotificationsSystem::Show() {
    auto settings = std::make_shared<NotificationsPopupSettings>();
    // Without the data component the popup still opens, with the settings' default list.
    if (_data) settings->Notifications = _data->Notifications.Values();
    // Held weakly so that the popup's close action does not keep the menu state alive.
    std::weak_ptr<Menu::DataMenuState> menuState = _menuState;
    settings->OnCloseAction = [menuState] {
        // PreviousState is read at closing time, not when the popup opens; if the component is
        // gone, None is requested.
        const auto live = menuState.lock();
        EventsExtensions::SendGlobalEvent(nullptr,
                                          Menu::SetMenuStateEvent{live ? live->PreviousState : MenuStates::None});
    };
    UIExtensions::ShowScreen(this, UIIDs::NotificationsPopup, std::move(settings));
}

}  // namespace Boltwick::Notifications
