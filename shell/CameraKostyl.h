#pragma once
// A touch surface that drives camera dragging: a press allows the drag, a release forbids it, and
// each drag step is sent as a delta of (x * sensitivity, y * sensitivity * 0.01). It needs a
// raycast-target graphic on its object to be hit.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Boltwick::Game {

class CameraKostyl : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IDragHandler {
public:
    float sensitivity = 0.1f;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
};

}  // namespace Boltwick::Game
