#pragma once
// Turns a bought equipment item into an owned one: the buying system's ProductBuyedEvent for an
// equipment item becomes AddEquipmentEvent {0, the item}; other products are left alone.
#include "career/model/CareerEvents.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"

namespace Boltwick::Garage::Systems {

class GarageEquipmentBuySellSystem : public Halcyra::Managers::SystemBase,
                                     public Halcyra::IListen<Career::ProductBuyedEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Career::ProductBuyedEvent arguments) override;
};

}  // namespace Boltwick::Garage::Systems
