/*
 * Copies the value of each SetAllowCameraDragEvent into the shared DataCarPreview, where
 * PreviewCarCameraDragSystem reads it before turning the camera. The two systems share that flag
 * and do not call each other.
 */
#include "garage/PreviewCarCameraAllowDragSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void PreviewCarCameraAllowDragSystem::OnAwake() {
    _dataCarPreview = FetchFromCore<DataCarPreview>();
}

void PreviewCarCameraAllowDragSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Game::SetAllowCameraDragEvent>(this);
}

void PreviewCarCameraAllowDragSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Game::SetAllowCameraDragEvent>(this);
}

void PreviewCarCameraAllowDragSystem::handleCallback(Game::SetAllowCameraDragEvent arguments) {
    // The last event wins; nothing counts nested requests.
    if (_dataCarPreview != nullptr) _dataCarPreview->IsAllowCameraControll = arguments.Value;
}

}  // namespace Boltwick::Garage::Systems
