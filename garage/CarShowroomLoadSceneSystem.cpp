/*
 * Loads the showroom scene at wake, then stores its entity in the showroom data and announces it.
 * A shared flag ties the pending load to the system's lifetime, so a load finishing after Dispose
 * changes nothing.
 */
#include "garage/CarShowroomLoadSceneSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/CarShowroomEntry.h"
#include "garage/SystemData.h"
#include "garage/model/CarShowroomEvents.h"
#include "shell/LoadingController.h"
#include "shell/ScenesId.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Loading::LoadingController;

void CarShowroomLoadSceneSystem::OnAwake() {
    _data = FetchFromCore<DataCarShowroom>();
    std::weak_ptr<bool> alive = _alive;
    LoadingController::Load(
        static_cast<int>(Loading::ScenesId::CarShowroom), Engine::LoadSceneMode::Additive, 0.0f,
        [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            auto entity = CarShowroomEntity();
            // Stored before the event is sent, so a listener reading the showroom data finds the
            // same entity.
            if (_data != nullptr) _data->Value = entity;
            EventsExtensions::SendGlobalEvent(this, CarShowroomLoadedEvent{entity});
        },
        0.0f);
}

void CarShowroomLoadSceneSystem::Dispose() {
    *_alive = false;
    SystemBase::Dispose();
}

}  // namespace Boltwick::Garage::Systems
