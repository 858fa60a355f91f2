/*
 * Turns the two events of a garage purchase into a trade. BuyProductEvent leaves a note of how it
 * will be paid; ProductBuyedEvent finds that note again by product pointer, refunds the old garage
 * and shows a copy of the new one. The finished trade stays in _lastTrade, where
 * GarageServerSyncSystem picks it up while handling the same ProductBuyedEvent, so this system has
 * to hear that event first.
 */
#include "garage/GarageManagingSystem.h"

#include <algorithm>
#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/GarageCopy.h"
#include "garage/SystemData.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageManagingSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarages = FetchFromCore<DataGarages>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

void GarageManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::BuyProductEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::BuyProductEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageManagingSystem::handleCallback(Career::BuyProductEvent arguments) {
    if (std::dynamic_pointer_cast<IGarage>(arguments.Product) == nullptr) return;
    // A purchase refused for want of money leaves its note behind; only the newest few matter.
    if (_pending.size() >= 8) _pending.erase(_pending.begin());
    _pending.push_back({std::move(arguments.Product), arguments.CurrencyType, arguments.IsIgnoreMoney});
}

void GarageManagingSystem::handleCallback(Career::ProductBuyedEvent arguments) {
    auto bought = std::dynamic_pointer_cast<IGarage>(arguments.Value);
    if (bought == nullptr) return;

    Trade trade;
    trade.Bought = bought;
    // Bought through BuyProductEvent: the price in the currency asked for, unless ignored. A
    // purchase announced some other way took nothing this system saw.
    const auto note = std::find_if(_pending.rbegin(), _pending.rend(),
                                   [&](const PendingBuy& p) { return p.Product == arguments.Value; });
    // The search ran from the newest note back: after a refused Soft attempt and then a Hard one
    // for the same garage, Hard counts. Without a note Paid stays 0.
    if (note != _pending.rend()) {
        trade.PaidCurrency = note->Currency;
        if (!note->IsIgnoreMoney)
            trade.Paid =
                note->Currency == Career::CurrencyType::Hard ? bought->PremiumPrice() : bought->Price();
        // A reverse iterator's base lies one place after its element, so stepping on first makes
        // base point at the note itself.
        _pending.erase(std::next(note).base());
    }

    if (_dataGarage != nullptr && _dataGarage->Value != nullptr) {
        // Must be read before ShowGarageEvent goes out, because its handler replaces the garage in
        // DataGarage.
        trade.Previous = _dataGarage->Value;
        trade.TradeInRefund = _dataGarage->Value->Price();
        EventsExtensions::SendGlobalEvent(
            this, Career::AddMoneyEvent{trade.TradeInRefund, Career::CurrencyType::Soft});
    }
    auto copy = MakeGarageCopy(*bought, _dataGarageEquipment.get());
    // The same pointer goes out in the event, which lets a later undo tell whether this copy is
    // still the current garage.
    trade.Shown = copy;
    _lastTrade = std::move(trade);
    EventsExtensions::SendGlobalEvent(this, ShowGarageEvent{std::move(copy)});
}

}  // namespace Boltwick::Garage::Systems
