/*
 * Fills DataCars from two backend requests made one after the other. OnAwake starts Load, a static
 * coroutine that holds the system only weakly and checks after each wait that it is still live.
 * The catalogue is stored first because the player's cars arrive as ids that are looked up in it.
 * At the end the catalogue cars are marked owned or not, and CarsListUpdatedEvent is sent.
 */
#include "garage/CarsServerSyncSystem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void CarsServerSyncSystem::OnAwake() {
    _dataCars = FetchFromCore<DataCars>();
    Load(WeakSelf<CarsServerSyncSystem>()).Forget();
}

Engine::Task<void> CarsServerSyncSystem::Load(std::weak_ptr<CarsServerSyncSystem> weak) {
    Backend::Api::Array<Car> catalogue;
    std::vector<CarConfig> userCars;
    try {
        auto cars = Backend::Api::GetCarsAsync();
        catalogue = co_await std::move(cars);
        // Three cases: a live system with data stores the catalogue, a live one without data goes
        // on to the next request, and an ended one stops here.
        if (auto self = Live(weak); self != nullptr && self->_dataCars != nullptr) {
            std::vector<std::shared_ptr<ICar>> all;
            // A null answer leaves an empty list, so All is still set, with no cars in it.
            if (catalogue != nullptr) all.assign(catalogue->begin(), catalogue->end());
            self->_dataCars->All = std::move(all);
        } else if (self == nullptr) {
            co_return;
        }
        auto owned = Backend::Api::GetUserCarsAsync();
        userCars = co_await std::move(owned);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CarsServerSyncSystem] the cars could not be loaded: ") + e.what());
        co_return;
    }
    // The second wait may have outlasted the system too, so the earlier check is not enough.
    auto self = Live(weak);
    if (self == nullptr) co_return;
    if (DataCars* data = self->_dataCars.get()) {
        data->CarConfigs = userCars;
        data->Owned.Clear();
        const auto* all = data->All ? &*data->All : nullptr;
        for (const auto& config : userCars) {
            // Each config carries the catalogue id first and the instance id second; Owned is
            // keyed by the instance id.
            const auto carId = std::get<0>(config);
            auto car = all != nullptr ? Extensions::CarsExtensions::GetCarWithId(carId, all) : nullptr;
            if (car == nullptr)
                Engine::Log::Warning("[CarsServerSyncSystem] the player's car " +
                                     std::to_string(static_cast<std::int32_t>(carId)) + " (instance " +
                                     std::to_string(std::get<1>(config)) + ") is not in the catalogue");
            data->Owned.Add(std::get<1>(config), std::move(car));
        }
        if (all != nullptr) {
            const auto& values = data->Owned.Values();
            // The search is bounded by Count, so only that many leading values are compared.
            const auto ownedEnd = values.begin() + data->Owned.Count();
            for (const auto& car : *all) {
                if (car == nullptr) continue;
                // The comparison is by pointer, so it matches only when Owned holds the same
                // object as the catalogue. UnOwn also clears a mark left by an earlier load.
                if (std::find(values.begin(), ownedEnd, car) != ownedEnd)
                    car->Own();
                else
                    car->UnOwn();
            }
        }
    }
    EventsExtensions::SendGlobalEvent(self.get(), CarsListUpdatedEvent{});
}

}  // namespace Boltwick::Garage::Systems
