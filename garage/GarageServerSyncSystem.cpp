/*
 * Exchanges garage data with the backend in two independent coroutines. Load is started on waking,
 * fetches the catalogue and then the player's garage, and on success ends in a ShowGarageEvent.
 * SendPurchases works through a queue of trades filled by ProductBuyedEvent, with a single loop
 * active at a time. Both hold the system weakly and lock it again after a wait, because the scene
 * can end meanwhile; the queue is shared, so it lives on with the loop.
 */
#include "garage/GarageServerSyncSystem.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "engine/base/Log.h"
#include "engine/tasks/Awaitables.h"
#include "framework/events/EventsExtensions.h"
#include "garage/GarageCopy.h"
#include "garage/GarageShowSystem.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GaragesExtensions.h"
#include "http_client/ApiException.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageServerSyncSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarages = FetchFromCore<DataGarages>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
    if (Save::LocalStorage::GameData() != nullptr) Load(WeakSelf<GarageServerSyncSystem>()).Forget();
}

void GarageServerSyncSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageServerSyncSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void GarageServerSyncSystem::Dispose() {
    AwaitingSystem::Dispose();
    const auto& gameData = Save::LocalStorage::GameData();
    if (gameData == nullptr) return;
    gameData->GarageId =
        _dataGarage != nullptr && _dataGarage->Value != nullptr ? _dataGarage->Value->Id() : 0;
    // The owned items only: the map's places past its count are empty.
    std::vector<std::int32_t> ids;
    if (_dataGarageEquipment != nullptr) {
        const auto& values = _dataGarageEquipment->Owned.Values();
        const Extensions::GarageEquipmentExtensions::Equipments owned(
            values.begin(), values.begin() + _dataGarageEquipment->Owned.Count());
        // With 5 places and a count of 3, the first three entries are passed on. When GetIds gives
        // nothing, the save receives an empty list in place of its old ids.
        if (auto found = Extensions::GarageEquipmentExtensions::GetIds(&owned)) ids = std::move(*found);
    }
    gameData->GarageEquipmentIds = std::move(ids);
}

Engine::Task<void> GarageServerSyncSystem::Load(std::weak_ptr<GarageServerSyncSystem> weak) {
    Backend::UserData::OwnedGarage userGarage;
    try {
        auto garages = Backend::Api::GetGaragesAsync();
        auto catalogue = co_await std::move(garages);
        auto self = Live(weak);
        if (self == nullptr) co_return;
        if (self->_dataGarages != nullptr) {
            std::vector<std::shared_ptr<IGarage>> values;
            // A null catalogue still sets Values, to an empty list, so the catalogue from before
            // does not stay in use.
            if (catalogue != nullptr) values.assign(catalogue->begin(), catalogue->end());
            self->_dataGarages->Values = std::move(values);
        }
        // Released before the next request, so waiting for the backend does not keep an ended
        // system alive.
        self.reset();
        auto owned = Backend::Api::GetUserGarageAsync();
        userGarage = co_await std::move(owned);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GarageServerSyncSystem] the garages could not be loaded: ") +
                           e.what());
        co_return;
    }
    auto self = Live(weak);
    if (self == nullptr) co_return;
    const auto garageId = static_cast<std::uint16_t>(std::get<0>(userGarage));
    // Saved before the catalogue lookup, so the id is kept even when the catalogue has no such
    // garage.
    if (const auto& gameData = Save::LocalStorage::GameData()) gameData->GarageId = garageId;
    auto garage = Extensions::GaragesExtensions::GetGarageWithId(
        garageId,
        self->_dataGarages != nullptr && self->_dataGarages->Values ? &*self->_dataGarages->Values : nullptr);
    if (garage == nullptr) {
        Engine::Log::Warning("[GarageServerSyncSystem] the player's garage " + std::to_string(garageId) +
                             " is not in the catalogue; the current garage stays");
        co_return;
    }
    // Ownership goes on the catalogue's garage first, and the copy is then made from it.
    garage->Own();
    EventsExtensions::SendGlobalEvent(
        self.get(), ShowGarageEvent{MakeGarageCopy(*garage, self->_dataGarageEquipment.get())});
}

void GarageServerSyncSystem::handleCallback(Career::ProductBuyedEvent arguments) {
    auto bought = std::dynamic_pointer_cast<IGarage>(arguments.Value);
    if (bought == nullptr) return;
    // The managing system, heard first, has just carried this purchase out.
    Trade trade;
    const auto* managing = Halcyra::Core::Get<GarageManagingSystem>();
    // Comparing the pointer makes sure the last trade belongs to this event. Otherwise only Bought
    // is set: Paid and the refund stay 0 and Previous stays empty, so an undo merely takes the
    // ownership back.
    if (managing != nullptr && managing->LastTrade() && managing->LastTrade()->Bought == bought)
        trade = *managing->LastTrade();
    else
        trade.Bought = bought;
    _purchases->Trades.push_back(std::move(trade));
    // A running loop reaches the new trade by itself; a second loop would send the front trade
    // twice.
    if (!_purchases->IsSending) SendPurchases(_purchases, WeakSelf<GarageServerSyncSystem>()).Forget();
}

Engine::Task<void> GarageServerSyncSystem::SendPurchases(std::shared_ptr<Purchases> purchases,
                                                         std::weak_ptr<GarageServerSyncSystem> weak) {
    purchases->IsSending = true;
    while (!purchases->Trades.empty()) {
        const std::int32_t garageId = purchases->Trades.front().Bought->Id();
        bool refused = false;
        std::string why;
        // C++ allows no co_await inside a catch handler, so a refusal is carried out of it in
        // refused and why. Only an ApiException leads to an undo; after another exception the
        // trade just leaves the queue.
        try {
            auto purchase = Backend::Api::PurchaseGarageAsync(static_cast<GarageId>(garageId));
            co_await std::move(purchase);
        } catch (const Backend::HTTP::ApiException& e) {
            refused = true;
            why = e.what();
        } catch (const std::exception& e) {
            // Not an answer of the backend (the account changed, the run is ending): whether the
            // purchase was recorded is read again at the next menu start.
            Engine::Log::Error("[GarageServerSyncSystem] the purchase of garage " + std::to_string(garageId) +
                               " ended without an answer: " + e.what());
        }
        // The purchase counts as pending until its undo has ended.
        const Trade& trade = purchases->Trades.front();
        // The reference stays good over the wait below: appending to a deque does not move its
        // elements, and the front is popped only at the end of this turn.
        if (refused) {
            Engine::Log::Error("[GarageServerSyncSystem] the backend refused the purchase of garage " +
                               std::to_string(garageId) + " (" + why + "); it is undone");
            if (auto self = Live(weak)) {
                self->UndoTrade(trade);
                self.reset();
                // A show during a load would unload nothing and leave the bought garage's scene
                // up: the previous garage comes back once the running load has ended.
                auto loadEnded = [weak] {
                    const auto* show = Halcyra::Core::Get<GarageShowSystem>();
                    // Also true once either system has gone, so a load that can no longer be
                    // watched does not hold up the queue.
                    return Live(weak) == nullptr || show == nullptr || !show->IsLoading();
                };
                co_await Engine::WaitUntil(loadEnded);
                if (auto again = Live(weak)) again->ShowPrevious(trade);
            } else {
                Engine::Log::Error(
                    "[GarageServerSyncSystem] the scene has ended: the refused purchase of garage " +
                    std::to_string(garageId) + " could not be undone");
            }
        }
        purchases->Trades.pop_front();
    }
    // No wait lies between the last empty check and this line, so a purchase heard on the same
    // thread is either seen by the loop or starts a new one.
    purchases->IsSending = false;
}

// With 500 soft paid and 300 refunded, 500 goes back and 300 is taken, a net 200, which is what
// the purchase had cost. An amount of 0 sends no event.
void GarageServerSyncSystem::UndoTrade(const Trade& trade) {
    // The price back first, so the trade-in refund can always be taken back whole.
    if (trade.Paid > 0)
        EventsExtensions::SendGlobalEvent(this, Career::AddMoneyEvent{trade.Paid, trade.PaidCurrency});
    if (trade.TradeInRefund > 0)
        EventsExtensions::SendGlobalEvent(
            this, Career::RemoveMoneyEvent{trade.TradeInRefund, Career::CurrencyType::Soft});
    trade.Bought->UnOwn();
}

void GarageServerSyncSystem::ShowPrevious(const Trade& trade) {
    // Pointer equality means this trade's own copy is still current. If garage B is refused after
    // C has been bought and shown, the current garage is C's copy and it stays.
    if (_dataGarage != nullptr && trade.Previous != nullptr && _dataGarage->Value == trade.Shown)
        EventsExtensions::SendGlobalEvent(this, ShowGarageEvent{trade.Previous});
}

}  // namespace Boltwick::Garage::Systems
