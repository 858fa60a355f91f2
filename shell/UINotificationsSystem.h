#pragma once
// Opens the notification list exactly while the menu is in the Notifications state: the popup is
// shown on that state (and shown again after every list change while in it) and hidden on any
// other; closing it asks for the previous menu state.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataNotifications.h"
#include "shell/MenuState.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

class UINotificationsSystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IAwake,
                              public Halcyra::IListen<Menu::SetMenuStateEvent>,
                              public Halcyra::IListen<NotificationAddEvent>,
                              public Halcyra::IListen<NotificationRemoveEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Menu::SetMenuStateEvent arguments) override;
    void handleCallback(NotificationAddEvent arguments) override;
    void handleCallback(NotificationRemoveEvent arguments) override;

private:
    void Show();
    void ShowIfOpen();

    std::shared_ptr<DataNotifications> _data;
    std::shared_ptr<Menu::DataMenuState> _menuState;
};

}  // namespace Boltwick::Notifications
