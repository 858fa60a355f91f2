/*
 * Keeps the owned cars in DataCars in step with global events and handles cars given for free. A
 * free car takes one of two paths: with a free place, BuyFreeCar waits for the backend and then
 * sends AddCarEvent, which comes back to this system and adds the entry; without one, the car's
 * price is sent as money. Changes to Owned are announced with CarsListUpdatedEvent. Activate and
 * Deactivate must name the same event types.
 */
#include "garage/CarsManagingSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "backend/Api.h"
#include "career/model/CareerEvents.h"
#include "engine/base/Log.h"
#include "engine/tasks/Task.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/GaragesExtensions.h"
#include "shell/ReviewEvents.h"
#include "tuning/model/TuningExtensions.h"

namespace Boltwick::Garage::Systems {

using Extensions::CarsExtensions;
using Extensions::GaragesExtensions;
using Halcyra::Extensions::EventsExtensions;

namespace {

// The backend purchase of a free car. A refusal gives no car and no money; the answer is dropped
// when the scene has ended meanwhile.
Engine::Task<void> BuyFreeCar(std::weak_ptr<AwaitingSystem> weak, std::int32_t carId,
                              std::shared_ptr<ICar> car, std::function<void(std::int32_t)> onDone) {
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned, and references could dangle across the co_await.
    std::int32_t instanceId = 0;
    try {
        auto purchase = Backend::Api::PurchaseCarAsync(static_cast<CarId>(carId));
        instanceId = co_await std::move(purchase);
    } catch (const std::exception& e) {
        Engine::Log::Error("[CarsManagingSystem] the free car " + std::to_string(carId) +
                           " was not bought: " + e.what());
        // Leaving here means that no car event is sent and onDone is not called.
        co_return;
    }
    // The system is looked up again only after the wait, so a pending purchase does not keep it
    // alive. The locked pointer then holds it through the sends below.
    auto self = weak.lock();
    if (self == nullptr || self->IsDisposed()) co_return;
    // The car is announced as owned before it is previewed, and the callback comes last. car may
    // be null if the catalogue lacks the id.
    EventsExtensions::SendGlobalEvent(self.get(), AddCarEvent{instanceId, car});
    EventsExtensions::SendGlobalEvent(self.get(), PreviewCarEvent{instanceId});
    if (onDone) onDone(instanceId);
}

}  // namespace

void CarsManagingSystem::OnAwake() {
    _dataCars = FetchFromCore<DataCars>();
    // The garage model cannot name tuning: the sale value learns the mounted parts from here.
    CarsExtensions::SetInstalledPartsPrice([](std::int32_t carInstanceId) {
        // The lambda captures nothing, so it does not depend on this system's lifetime. A car
        // without a parts record adds 0 to its sale value.
        const auto parts = Tuning::Extensions::TuningExtensions::GetInstalledParts(carInstanceId);
        return parts ? Tuning::Extensions::TuningExtensions::GetTuningPartsCost(*parts) : 0;
    });
}

void CarsManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<AddFreeCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveCarEvent>(this);
}

void CarsManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<AddFreeCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveCarEvent>(this);
}

void CarsManagingSystem::handleCallback(AddCarEvent arguments) {
    if (_dataCars == nullptr) return;
    // An InstanceId of 0 means none was given: with 3 cars owned the new key is 4.
    const std::int32_t key = arguments.InstanceId != 0 ? arguments.InstanceId : _dataCars->Owned.Count() + 1;
    _dataCars->Owned.Add(key, std::move(arguments.Value));
    EventsExtensions::SendGlobalEvent(this, CarsListUpdatedEvent{});
}

void CarsManagingSystem::handleCallback(AddFreeCarEvent arguments) {
    auto car = CarsExtensions::GetCarWithId(arguments.Value);
    // An unknown id only logs a warning here; with a free place the purchase is still tried by id.
    if (car == nullptr)
        Engine::Log::Warning("[CarsManagingSystem] the free car " + std::to_string(arguments.Value) +
                             " is not in the catalogue");
    if (GaragesExtensions::IsHaveFreeCarSlots(this)) {
        BuyFreeCar(WeakSelf<AwaitingSystem>(), arguments.Value, std::move(car),
                   std::move(arguments.OnDoneAction))
            .Forget();
        return;
    }
    // The payout needs the catalogue entry for its price, so an unknown car pays nothing.
    if (car != nullptr)
        EventsExtensions::SendGlobalEvent(this,
                                          Career::AddMoneyEvent{car->Price(), Career::CurrencyType::Soft});
    EventsExtensions::SendGlobalEvent(this, Review::ReviewShowEvent{});
}

void CarsManagingSystem::handleCallback(RemoveCarEvent arguments) {
    if (_dataCars == nullptr) return;
    _dataCars->Owned.Remove(arguments.InstanceId);
    // Sent even when no entry matched, so listeners must accept an unchanged list.
    EventsExtensions::SendGlobalEvent(this, CarsListUpdatedEvent{});
}

}  // namespace Boltwick::Garage::Systems
