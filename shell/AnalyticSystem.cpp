/*
 * Translates game events into named analytics events, with one parameter map refilled for each
 * report. The handlers clear that map first, then fill in what the event or LocalStorage gives and
 * send it. Without the clear, values would leak between reports: the "place" of a finished race
 * would go out with the next car purchase.
 */
#include "shell/AnalyticSystem.h"

#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "garage/model/CarsExtensions.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Analytic::Systems {

using Engine::Services::Analytics;
using Framework::Data::Storage;
using Halcyra::Extensions::EventsExtensions;

namespace {

constexpr const char* kNone = "NONE";
constexpr const char* kUnknown = "unknown";

// Keeps an empty name from being sent as an empty parameter value.
std::string OrNone(const std::string& name) {
    return name.empty() ? kNone : name;
}

}  // namespace

void AnalyticSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Ads::RewardedVideoShowedEvent>(this);
    EventsExtensions::ListenGlobalEvent<ContentMaking::GameVideoShootingDoneEvent>(this);
    EventsExtensions::ListenGlobalEvent<Garage::AddCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<Garage::RemoveCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<Game::StartGameEvent>(this);
    EventsExtensions::ListenGlobalEvent<Game::GameOverEvent>(this);

    SendLaunch(LastLaunchEvent);
    // A missing flag reads as false, which marks the first launch. The flag is saved after the
    // report is sent, so a run that stops between the two reports the first launch again rather
    // than losing it.
    if (!Storage::LoadBool(FirstLaunchKey, false)) {
        SendLaunch(FirstLaunchEvent);
        Storage::SaveBool(FirstLaunchKey, true);
    }
}

void AnalyticSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Ads::RewardedVideoShowedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<ContentMaking::GameVideoShootingDoneEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Garage::AddCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Garage::RemoveCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Game::StartGameEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Game::GameOverEvent>(this);
}

void AnalyticSystem::SendLaunch(const char* name) {
    _parameters.clear();
    // The date is taken in UTC, so reports from different time zones can be compared.
    _parameters["date"] = Engine::Clock::UtcNow().ToString();
    Analytics::CustomEvent(name, _parameters);
}

void AnalyticSystem::handleCallback(Ads::RewardedVideoShowedEvent) {
    // This event goes out without parameters; clearing only empties the shared map.
    _parameters.clear();
    Analytics::CustomEvent(RewardVideoWatchedEvent);
}

void AnalyticSystem::handleCallback(ContentMaking::GameVideoShootingDoneEvent arguments) {
    _parameters.clear();
    // Two cases end as "NONE": no object in the event, and an object whose name is empty.
    _parameters["name"] = arguments.Value ? OrNone(arguments.Value->Name()) : kNone;
    Analytics::CustomEvent(GameVideoShootingDoneEvent, _parameters);
}

void AnalyticSystem::handleCallback(Garage::AddCarEvent arguments) {
    _parameters.clear();
    _parameters["name"] = arguments.Value ? OrNone(arguments.Value->Name()) : kNone;
    Analytics::CustomEvent(CarBuyedEvent, _parameters);
}

void AnalyticSystem::handleCallback(Garage::RemoveCarEvent arguments) {
    _parameters.clear();
    // The event carries only an instance id, so the name has to be looked up, and that works only
    // while the car can still be found by it.
    const auto car = Garage::Extensions::CarsExtensions::GetCarWithThisInstanceId(arguments.InstanceId);
    _parameters["name"] = car ? car->Name() : kUnknown;
    Analytics::CustomEvent(CarSoldEvent, _parameters);
}

// On false the map is left empty and both callers send nothing. The track is tested before the car
// is read, because a missing car is reported as "NONE" while a missing track cancels the event.
bool AnalyticSystem::FillRace() {
    _parameters.clear();
    const auto& track = Save::LocalStorage::ChoosedTrack();
    if (!track) return false;
    const auto& car = Save::LocalStorage::ChoosedCarInfo().Car;
    _parameters["name"] = OrNone(track->Name());
    _parameters["car_name"] = car ? OrNone(car->Name()) : kNone;
    // The mode goes out as its enum number, so renumbering the enum would change the meaning of
    // the reported values.
    _parameters["mode"] = static_cast<std::int32_t>(track->RaceMode());
    return true;
}

void AnalyticSystem::handleCallback(Game::StartGameEvent) {
    if (FillRace()) Analytics::CustomEvent(StartRaceEvent, _parameters);
}

void AnalyticSystem::handleCallback(Game::GameOverEvent arguments) {
    if (!FillRace()) return;
    // Added after FillRace, which clears the map. The position is sent as text, so 2 becomes "2".
    _parameters["place"] = std::to_string(arguments.Position);
    Analytics::CustomEvent(FinishRaceEvent, _parameters);
}

}  // namespace Boltwick::Analytic::Systems
