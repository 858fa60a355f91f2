#pragma once
// Schedules the tuning-finished notice when a tuning job starts on the chosen car, due when the
// job ends (now + its duration, local time); nothing when the switch is set, without DataCar or
// without a chosen car. The notice stays when the job ends early.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataLocalPushNotifications.h"
#include "tuning/model/TuningEvents.h"

namespace Boltwick::PushNotifications {

class PushTuningSystem : public Halcyra::Managers::SystemBase,
                         public Halcyra::IAwake,
                         public Halcyra::IListen<Tuning::TuningStartedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Tuning::TuningStartedEvent arguments) override;

private:
    std::shared_ptr<DataLocalPushNotifications> _data;
};

}  // namespace Boltwick::PushNotifications
