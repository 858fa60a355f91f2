/*
 * While active, listens for bought products and passes the equipment among them on as an add
 * event, storing nothing itself.
 */
#include "garage/GarageEquipmentBuySellSystem.h"

#include <memory>
#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageEquipmentBuySellSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageEquipmentBuySellSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageEquipmentBuySellSystem::handleCallback(Career::ProductBuyedEvent arguments) {
    // The cast gives null both for another kind of product and for an event without a product, so
    // one test covers both.
    auto equipment = std::dynamic_pointer_cast<IGarageEquipment>(arguments.Value);
    if (equipment == nullptr) return;
    EventsExtensions::SendGlobalEvent(this, AddEquipmentEvent{0, std::move(equipment)});
}

}  // namespace Boltwick::Garage::Systems
