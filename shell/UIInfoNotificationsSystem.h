#pragma once
// Shows the toast of ShowInfoNotificationEvent on panel 38 and hides it after Duration seconds of
// game time (4 s when Duration is 0.3 or less). A later toast replaces the shown one and restarts
// the time.
#include <memory>

#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "framework/timers/Timer.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

class UIInfoNotificationsSystem : public Halcyra::Managers::SystemBase,
                                  public Halcyra::IListen<ShowInfoNotificationEvent> {
public:
    static constexpr float kDefaultDuration = 4.0f;
    // Durations up to this are taken as "the default".
    static constexpr float kShortestDuration = 0.3f;

    void Activate() override;
    void Deactivate() override;
    void handleCallback(ShowInfoNotificationEvent arguments) override;

private:
    std::shared_ptr<Halcyra::Timers::Timer> _timer;
};

}  // namespace Boltwick::Notifications
