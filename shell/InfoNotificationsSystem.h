#pragma once
// Turns game events into toasts (ShowInfoNotificationEvent with the default duration): missing
// money, purchases of cars, equipment, garages, employees and tuning items, level-ups, finished
// tuning jobs and finished shooting and editing. A purchase without notification, a product of
// any other kind and a finished item that is no tuning item show nothing.
#include "career/model/CareerEvents.h"
#include "career/model/GameVideoEvents.h"
#include "career/model/LevelData.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "tuning/model/TuningEvents.h"

namespace Boltwick::Notifications {

class InfoNotificationsSystem : public Halcyra::Managers::SystemBase,
                                public Halcyra::IListen<Career::NotEnoughMoneyEvent>,
                                public Halcyra::IListen<Career::ProductBuyedEvent>,
                                public Halcyra::IListen<Career::LevelUpEvent>,
                                public Halcyra::IListen<Tuning::ItemReadyEvent>,
                                public Halcyra::IListen<ContentMaking::GameVideoShootingDoneEvent>,
                                public Halcyra::IListen<ContentMaking::GameVideoEditingDoneEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Career::NotEnoughMoneyEvent arguments) override;
    void handleCallback(Career::ProductBuyedEvent arguments) override;
    void handleCallback(Career::LevelUpEvent arguments) override;
    void handleCallback(Tuning::ItemReadyEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoShootingDoneEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoEditingDoneEvent arguments) override;
};

}  // namespace Boltwick::Notifications
