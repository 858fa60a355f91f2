#pragma once
// Keeps GameData.Notifications in step with the list: loads the saved notices when it wakes (the
// game-video refresh at start clears them again), and after every add and remove replaces the
// saved list with the list's entries in order. The next save writes the file.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataNotifications.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

class NotificationsSaveLoadSystem : public Halcyra::Managers::SystemBase,
                                    public Halcyra::IAwake,
                                    public Halcyra::IListen<NotificationAddEvent>,
                                    public Halcyra::IListen<NotificationRemoveEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(NotificationAddEvent arguments) override;
    void handleCallback(NotificationRemoveEvent arguments) override;

private:
    void Save();

    std::shared_ptr<DataNotifications> _data;
};

}  // namespace Boltwick::Notifications
