/*
 * Answers ChooseCarEvent by taking a snapshot of the car and its tuning into LocalStorage, where
 * it outlives this system.
 */
#include "garage/ChooseCarSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void ChooseCarSystem::OnAwake() {
    _dataCars = FetchFromCore<DataCars>();
    _dataTuning = FetchFromCore<Tuning::DataTuning>();
}

void ChooseCarSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ChooseCarEvent>(this);
}

void ChooseCarSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ChooseCarEvent>(this);
}

void ChooseCarSystem::handleCallback(ChooseCarEvent arguments) {
    Save::ChoosedCarTuple chosen;
    chosen.InstanceId = arguments.InstanceId;
    if (_dataCars != nullptr) chosen.Car = _dataCars->Owned.GetValue(arguments.InstanceId);
    if (_dataTuning != nullptr) {
        // Taken from the tuning data as it stands now, not looked up by InstanceId, so it must
        // already describe the chosen car.
        chosen.Color = _dataTuning->Color;
        chosen.DriveType = _dataTuning->DriveType;
    }
    // Replaces the whole previous choice, so no field of an earlier car remains.
    Save::LocalStorage::ChoosedCarInfo() = std::move(chosen);
}

}  // namespace Boltwick::Garage::Systems
