/*
 * Adds each drag step to the axes of the showroom's orbit camera. The showroom's data comes from
 * Core at wake and later from the loaded event, and is held weakly, so drags do nothing until
 * there is a showroom and again once its data is gone.
 */
#include "garage/CarShowroomCameraDragSystem.h"

#include "engine/camera/OrbitCamera.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void CarShowroomCameraDragSystem::OnAwake() {
    // Normally absent from the menu scene's Core; the loaded showroom hands its own over.
    _showroom = FetchFromCore<DataIsCarShowroom>();
}

void CarShowroomCameraDragSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Game::DragCameraEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarShowroomLoadedEvent>(this);
}

void CarShowroomCameraDragSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Game::DragCameraEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarShowroomLoadedEvent>(this);
}

void CarShowroomCameraDragSystem::handleCallback(CarShowroomLoadedEvent arguments) {
    if (arguments.Value == nullptr) return;
    auto* showroom = arguments.Value->Get<DataIsCarShowroom>();
    // An entity without showroom data clears the pointer, so later drags no longer reach the
    // earlier camera.
    _showroom = showroom != nullptr ? showroom->weak_from_this() : std::weak_ptr<DataIsCarShowroom>{};
}

void CarShowroomCameraDragSystem::handleCallback(Game::DragCameraEvent arguments) {
    const auto showroom = _showroom.lock();
    if (showroom == nullptr) return;
    Engine::OrbitCamera* camera = showroom->Camera.Get();
    if (camera == nullptr) return;
    camera->SetXAxisValue(camera->XAxisValue() + arguments.Delta.x);
    // Only the vertical step is flipped: with InvertY a step of 2 lowers the vertical axis by 2.
    const float sign = camera->InvertY() ? -1.0f : 1.0f;
    camera->SetYAxisValue(camera->YAxisValue() + arguments.Delta.y * sign);
}

}  // namespace Boltwick::Garage::Systems
