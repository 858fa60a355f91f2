#pragma once
// Tells the channel how many whole days the player was away. The menu scene registers it after
// LaunchDateSystem; it checks once, at the first MoneyValueSyncedEvent after LaunchDateSystem has
// filled DataLaunchDate (the saved date is only known then), and sends InactivityDayEvent when
// 1 to 370 days have passed since the previous launch. A date never saved (the file-time origin)
// or one in the future sends nothing.
#include <memory>

#include "career/model/CareerEvents.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/LaunchDateSystem.h"

namespace Boltwick::Save::Systems {

class InactivitySystem : public Halcyra::Managers::SystemBase,
                         public Halcyra::IAwake,
                         public Halcyra::IListen<Career::MoneyValueSyncedEvent> {
public:
    static constexpr int kMinDays = 1;
    static constexpr int kMaxDays = 370;

    // Takes the scene's DataLaunchDate; without it there is no check.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Career::MoneyValueSyncedEvent arguments) override;

private:
    std::shared_ptr<DataLaunchDate> _dataLaunchDate;
    bool _isChecked = false;
};

}  // namespace Boltwick::Save::Systems
