/*
 * Keeps DataCar, the previewed car and its instance id, in step with the owned cars. Refresh picks
 * a car on waking and whenever the list changes. The next and previous events work out a
 * neighbouring id and send it as a PreviewCarEvent, which this system handles itself to store the
 * car.
 */
#include "garage/PreviewCarSystem.h"

#include "framework/collections/CustomDictionaryExtensions.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "garage/model/CarsExtensions.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

using External::Extensions::CustomDictionaryExtensions;
using Halcyra::Extensions::EventsExtensions;
using Save::LocalStorage;

void PreviewCarSystem::OnAwake() {
    _dataCar = FetchFromCore<DataCar>();
    _dataCars = FetchFromCore<DataCars>();
    Refresh();
}

void PreviewCarSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<PreviewCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<ChooseNextCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<ChoosePreviousCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarsListUpdatedEvent>(this);
}

void PreviewCarSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<PreviewCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<ChooseNextCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<ChoosePreviousCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarsListUpdatedEvent>(this);
}

void PreviewCarSystem::Refresh() {
    if (_dataCar == nullptr) return;
    // Taken by reference because the last lines of Refresh write the fallback car back into the
    // kept choice.
    auto& chosen = LocalStorage::ChoosedCarInfo();
    if (chosen.Car != nullptr) {
        // The id is set before Car, so code that reacts to the new Car value already finds the
        // matching id.
        _dataCar->InstanceId = chosen.InstanceId;
        _dataCar->Car.SetValue(chosen.Car);
        return;
    }
    if (_dataCars == nullptr || _dataCars->Owned.Count() == 0) {
        _dataCar->InstanceId = 0;
        _dataCar->Car.SetValue(nullptr);
        return;
    }
    // The map holds at least one car here, so position 0 exists.
    const auto [instanceId, car] = _dataCars->Owned.PairAt(0);
    _dataCar->InstanceId = instanceId;
    _dataCar->Car.SetValue(car);
    chosen.InstanceId = instanceId;
    chosen.Car = car;
}

void PreviewCarSystem::handleCallback(PreviewCarEvent arguments) {
    if (_dataCar == nullptr || _dataCars == nullptr) return;
    const auto& owned = _dataCars->Owned;
    std::shared_ptr<ICar> car =
        Extensions::CarsExtensions::GetCarWithThisInstanceId(arguments.InstanceId, &owned);
    if (car == nullptr && owned.Count() > 0) car = owned.PairAt(0).second;
    // Position among the owned cars: of three, the last has position 2, and 3 == 2 + 1 sets
    // IsLastCar. With a single car at position 0 both flags are true.
    const int position = owned.IndexOfKey(arguments.InstanceId);
    _dataCars->IsFirstCar = position == 0;
    _dataCars->IsLastCar = owned.Count() == position + 1;
    _dataCar->InstanceId = arguments.InstanceId;
    // The kept choice is not touched here, so a later Refresh can bring the kept car back in place
    // of the previewed one.
    _dataCar->Car.SetValue(car);
}

void PreviewCarSystem::handleCallback(ChooseNextCarEvent) {
    if (_dataCar == nullptr || _dataCars == nullptr) return;
    const std::int32_t next =
        CustomDictionaryExtensions::GetNextKey(_dataCars->Owned, _dataCar->InstanceId, true);
    // Sent on the global bus instead of calling the handler directly, because
    // PreviewCarVisualizeSystem must hear it too in order to swap the model.
    EventsExtensions::SendGlobalEvent(this, PreviewCarEvent{next});
}

void PreviewCarSystem::handleCallback(ChoosePreviousCarEvent) {
    if (_dataCar == nullptr || _dataCars == nullptr) return;
    const std::int32_t previous =
        CustomDictionaryExtensions::GetPreviousKey(_dataCars->Owned, _dataCar->InstanceId, true);
    EventsExtensions::SendGlobalEvent(this, PreviewCarEvent{previous});
}

void PreviewCarSystem::handleCallback(CarsListUpdatedEvent) {
    Refresh();
}

}  // namespace Boltwick::Garage::Systems
