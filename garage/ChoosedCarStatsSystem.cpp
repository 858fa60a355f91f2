/*
 * Feeds the scene's stat components from the car held in DataCar. The components are looked up
 * once on waking and kept, the first copy is made on start, and between Activate and Deactivate a
 * matching preview event repeats it.
 */
#include "garage/ChoosedCarStatsSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void ChoosedCarStatsSystem::OnAwake() {
    _dataCar = FetchFromCore<DataCar>();
    _dataMaxSpeed = FetchFromCore<Game::DataMaxSpeed>();
    _dataAcceleration = FetchFromCore<Game::DataAcceleration>();
    _dataControlls = FetchFromCore<Game::DataControlls>();
}

// ChoosedCarInitSystem fills DataCar in its own OnAwake, so copying here does not depend on which
// of the two wakes first.
void ChoosedCarStatsSystem::OnStart() {
    Refresh();
}

void ChoosedCarStatsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<PreviewCarEvent>(this);
}

void ChoosedCarStatsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<PreviewCarEvent>(this);
}

void ChoosedCarStatsSystem::handleCallback(PreviewCarEvent arguments) {
    if (_dataCar != nullptr && arguments.InstanceId == _dataCar->InstanceId) Refresh();
}

void ChoosedCarStatsSystem::Refresh() {
    const ICar* car = _dataCar != nullptr ? _dataCar->Car.Value().get() : nullptr;
    // Each component is optional and skipped when absent. Without a car 0 is written, so the
    // values of an earlier car do not linger.
    if (_dataMaxSpeed) _dataMaxSpeed->Value = car != nullptr ? car->Speed() : 0.0f;
    if (_dataAcceleration) _dataAcceleration->Value = car != nullptr ? car->Acceleration() : 0.0f;
    if (_dataControlls) _dataControlls->Value = car != nullptr ? car->Breaks() : 0.0f;
}

}  // namespace Boltwick::Garage::Systems
