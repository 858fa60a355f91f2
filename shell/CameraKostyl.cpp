/*
 * Turns the pointer callbacks of its object into global events and keeps no state between them.
 */
#include "shell/CameraKostyl.h"

#include "framework/events/EventsExtensions.h"
#include "shell/CameraDragEvents.h"

namespace Boltwick::Game {

using Halcyra::Extensions::EventsExtensions;

void CameraKostyl::OnPointerDown(Engine::PointerEventData&) {
    EventsExtensions::SendGlobalEvent(this, SetAllowCameraDragEvent{true});
}

void CameraKostyl::OnPointerUp(Engine::PointerEventData&) {
    EventsExtensions::SendGlobalEvent(this, SetAllowCameraDragEvent{false});
}

void CameraKostyl::OnDrag(Engine::PointerEventData& data) {
    // With the default sensitivity of 0.1, a drag step of (20, 10) is sent as (2, 0.01).
    EventsExtensions::SendGlobalEvent(
        this, DragCameraEvent{{data.Delta.x * sensitivity, data.Delta.y * sensitivity * 0.01f}});
}

}  // namespace Boltwick::Game
