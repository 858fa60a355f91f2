#pragma once
// When the game last ran. The menu scene registers DataLaunchDate and, after SaveLoadSystem,
// LaunchDateSystem: once the backend's balances have arrived (MoneyValueSyncedEvent) it copies
// the saved launch date into DataLaunchDate, and when the menu scene ends it stores the current
// UTC time in the record, which SaveLoadSystem's scene-end save then writes.
#include <memory>

#include "career/model/CareerEvents.h"
#include "engine/base/DateTime.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/entities/DataComponent.h"
#include "framework/events/IListen.h"

namespace Boltwick::Save {

struct DataLaunchDate : Components::DataComponent<DataLaunchDate> {
    // MinValue until the saved date has been copied in.
    Engine::DateTime PreviousLaunchDate = Engine::DateTime::MinValue();
};

}  // namespace Boltwick::Save

namespace Boltwick::Save::Systems {

class LaunchDateSystem : public Halcyra::Managers::SystemBase,
                         public Halcyra::IAwake,
                         public Halcyra::IListen<Career::MoneyValueSyncedEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    // Stops listening, then stores the current UTC time as the last launch (without a record:
    // nothing).
    void Dispose() override;
    // Takes the scene's DataLaunchDate; without it the event changes nothing.
    void OnAwake() override;
    // The saved launch date, or the file-time origin (1601-01-01 UTC) without a record.
    void handleCallback(Career::MoneyValueSyncedEvent arguments) override;

private:
    std::shared_ptr<DataLaunchDate> _dataLaunchDate;
};

}  // namespace Boltwick::Save::Systems
