#pragma once
// An on-screen joystick: pressing and dragging inside its rectangle gives two axes in -1..1
// (the offset from the centre over half the size, at most length 1); releasing centres it.
#include "engine/core/Object.h"
#include "engine/base/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Joystick : public UIBehaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Joystick() = default;
    // A copy has the source's settings and handle and is at rest. Its Released signal is a copy
    // too, so it starts with no listeners: they listen to the source.
    Joystick(const Joystick& other);

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool IsHeld() const { return held_; }

    // Offsets shorter than this (a fraction of the radius) read as 0.
    float DeadZone() const { return deadZone_; }
    void SetDeadZone(float v) { deadZone_ = Mathf::Clamp01(v); }
    // How far the handle travels, as a fraction of the radius.
    float HandleRange() const { return handleRange_; }
    void SetHandleRange(float v) { handleRange_ = v < 0 ? 0 : v; }
    // Moved to show the input; may be null.
    RectTransform* Handle() const { return handle_.Get(); }
    void SetHandle(RectTransform* rect) { handle_ = rect; }

    // Raised when the pointer lets go, after the axes went back to 0.
    Signal<>& Released() { return released_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Follow(const PointerEventData& data);
    void Centre();

    Vector2 input_;
    bool held_ = false;
    float deadZone_ = 0;
    float handleRange_ = 1;
    Ref<RectTransform> handle_;
    Signal<> released_;
};

}  // namespace Engine
