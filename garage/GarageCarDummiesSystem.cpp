/*
 * Keeps pooled placeholder objects in step with the owned cars by rebuilding the whole set on each
 * refresh. The owned cars and the car on show are fetched at awake, while the places come from the
 * entity of a garage spawn event, so a first-frame refresh does nothing unless such an event came
 * before it. Spawned placeholders are recorded next to the places in the scene data, where the
 * next refresh finds them.
 */
#include "garage/GarageCarDummiesSystem.h"

#include "engine/core/SceneObject.h"
#include "framework/events/EventsExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FactorySpawnExtenstion;

void GarageCarDummiesSystem::OnAwake() {
    _dataCars = FetchFromCore<DataCars>();
    _dataCar = FetchFromCore<DataCar>();
}

void GarageCarDummiesSystem::OnStart() {
    Refresh();
}

void GarageCarDummiesSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

void GarageCarDummiesSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

void GarageCarDummiesSystem::handleCallback(AddCarEvent) {
    Refresh();
}

void GarageCarDummiesSystem::handleCallback(RemoveCarEvent) {
    Refresh();
}

void GarageCarDummiesSystem::handleCallback(GarageSpawnedEvent arguments) {
    if (arguments.Entity == nullptr) return;
    auto* cars = arguments.Entity->Get<DataGarageCars>();
    // An entity without car data resets the pointer, so later refreshes stop early instead of
    // working on the previous garage's places.
    _garageCars = cars != nullptr ? cars->weak_from_this().lock() : nullptr;
    Refresh();
}

void GarageCarDummiesSystem::Refresh() {
    if (_garageCars == nullptr) return;
    // The list tells which objects to give back, so it is cleared only after this loop.
    for (auto& placeholder : _garageCars->Cars) FactorySpawnExtenstion::ReturnToPool(this, placeholder);
    _garageCars->Cars.clear();
    if (_dataCars == nullptr) return;

    const auto& owned = _dataCars->Owned;
    const std::int32_t onShow = _dataCar != nullptr ? _dataCar->InstanceId : 0;
    const auto& slots = _garageCars->Slots;
    // With places A, missing, C and owned cars 7, 8, 9 where 7 is on show, A stays empty, 8 is
    // passed over and C gets the placeholder of 9.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Engine::Transform* place = slots[i].Get();
        // A missing place still takes its owned car's turn.
        if (place == nullptr) continue;
        if (static_cast<int>(i) >= owned.Count()) break;
        const auto [instanceId, car] = owned.PairAt(static_cast<int>(i));
        // The car on show leaves its place empty, and so does an entry whose car the catalogue
        // lacked: it has no placeholder to show.
        if (instanceId == onShow || car == nullptr) continue;
        // A failed spawn is not recorded, so the next refresh has no null to return.
        if (Engine::SceneObject* placeholder =
                FactorySpawnExtenstion::Spawn(this, car->DummyTemplateId(), place))
            _garageCars->Cars.emplace_back(placeholder);
    }
}

}  // namespace Boltwick::Garage::Systems
