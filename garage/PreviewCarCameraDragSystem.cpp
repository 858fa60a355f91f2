/*
 * Adds the steps of DragCameraEvent to the two axis values of the preview camera. The flag comes
 * from PreviewCarCameraAllowDragSystem and the camera from PreviewCarInitSystem, both through
 * DataCarPreview; a step is dropped when either is missing.
 */
#include "garage/PreviewCarCameraDragSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void PreviewCarCameraDragSystem::OnAwake() {
    _dataCarPreview = FetchFromCore<DataCarPreview>();
}

void PreviewCarCameraDragSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Game::DragCameraEvent>(this);
}

void PreviewCarCameraDragSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Game::DragCameraEvent>(this);
}

void PreviewCarCameraDragSystem::handleCallback(Game::DragCameraEvent arguments) {
    if (_dataCarPreview == nullptr || !_dataCarPreview->IsAllowCameraControll) return;
    Engine::OrbitCamera* camera = _dataCarPreview->CarPreviewCamera.Get();
    if (camera == nullptr) return;
    camera->SetXAxisValue(camera->XAxisValue() + arguments.Delta.x);
    // A y step of 5 raises the vertical value by 5, or lowers it by 5 when the camera inverts y.
    const float sign = camera->InvertY() ? -1.0f : 1.0f;
    camera->SetYAxisValue(camera->YAxisValue() + arguments.Delta.y * sign);
}

}  // namespace Boltwick::Garage::Systems
