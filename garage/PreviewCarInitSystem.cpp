/*
 * Waits for GarageSpawnedEvent and copies the garage's cameras into the shared DataCarPreview,
 * from which the drag and visualize systems take the orbit camera.
 */
#include "garage/PreviewCarInitSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void PreviewCarInitSystem::OnAwake() {
    _dataCarPreview = FetchFromCore<DataCarPreview>();
}

void PreviewCarInitSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

void PreviewCarInitSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

void PreviewCarInitSystem::handleCallback(GarageSpawnedEvent arguments) {
    if (arguments.Entity == nullptr || _dataCarPreview == nullptr) return;
    auto* cameras = arguments.Entity->Get<DataGarageCameras>();
    if (cameras == nullptr) return;
    // The cast gives null for another camera type and overwrites the earlier camera with it, so
    // readers of CarPreviewCamera have to check for null.
    _dataCarPreview->CarPreviewCamera = dynamic_cast<Engine::OrbitCamera*>(cameras->FreeLookCamera.Get());
    _dataCarPreview->StaticCarPreviewCamera = cameras->StaticCarPreviewCamera;
}

}  // namespace Boltwick::Garage::Systems
