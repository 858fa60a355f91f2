/*
 * Keeps the catalogue and the current car in the shared showroom data and steps through them on
 * the next and previous events. Refresh fills both from the cars' data at wake and on a list
 * update. A step first stores the new current car, then sends the preview event that asks for its
 * model.
 */
#include "garage/CarShowroomManagingSystem.h"

#include "framework/collections/CollectionsExtensions.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "garage/model/GarageData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::CollectionsExtensions;
using Halcyra::Extensions::EventsExtensions;

void CarShowroomManagingSystem::OnAwake() {
    _data = FetchFromCore<DataCarShowroom>();
    Refresh();
}

void CarShowroomManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<CarShowroomPreviousCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarShowroomNextCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarsListUpdatedEvent>(this);
}

void CarShowroomManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<CarShowroomPreviousCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarShowroomNextCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarsListUpdatedEvent>(this);
}

void CarShowroomManagingSystem::Refresh() {
    auto* cars = Halcyra::Core::Get<DataCars>();
    if (cars == nullptr || _data == nullptr) return;
    // A list that has no value yet counts as empty and replaces the earlier catalogue.
    _data->Cars = cars->All.value_or(std::vector<std::shared_ptr<ICar>>{});
    // A current car is kept here even if the new list lacks it; the list update handler is what
    // resets it.
    if (_data->CurrentCar == nullptr && !_data->Cars.empty()) _data->CurrentCar = _data->Cars.front();
}

void CarShowroomManagingSystem::handleCallback(CarsListUpdatedEvent) {
    Refresh();
    if (_data == nullptr) return;
    // An empty catalogue clears the current car. No preview event is sent from here.
    _data->CurrentCar = _data->Cars.empty() ? nullptr : _data->Cars.front();
}

void CarShowroomManagingSystem::handleCallback(CarShowroomNextCarEvent) {
    if (_data == nullptr) return;
    const auto& cars = _data->Cars;
    // With no current car the step starts from the first one, so next in A, B, C gives B.
    const auto start = _data->CurrentCar != nullptr || cars.empty() ? _data->CurrentCar : cars.front();
    _data->CurrentCar = CollectionsExtensions::GetNextElement(cars, start, true);
    EventsExtensions::SendGlobalEvent(this, CarShowroomPreviewCarEvent{_data->CurrentCar});
}

void CarShowroomManagingSystem::handleCallback(CarShowroomPreviousCarEvent) {
    if (_data == nullptr) return;
    const auto& cars = _data->Cars;
    // The same start as for next: with no current car, previous in A, B, C starts at A and wraps
    // to C.
    const auto start = _data->CurrentCar != nullptr || cars.empty() ? _data->CurrentCar : cars.front();
    _data->CurrentCar = CollectionsExtensions::GetPreviousElement(cars, start, true);
    EventsExtensions::SendGlobalEvent(this, CarShowroomPreviewCarEvent{_data->CurrentCar});
}

}  // namespace Boltwick::Garage::Systems
