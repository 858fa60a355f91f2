/*
 * Turns pointer positions into a stick direction and moves the handle to match. A press starts the
 * hold and drags count only during it; release and disabling both centre the stick, but only
 * release raises the signal.
 */
#include "engine/ui/Joystick.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Joystick::Joystick(const Joystick& other)
    : UIBehaviour(other),
      deadZone_(other.deadZone_),
      handleRange_(other.handleRange_),
      handle_(other.handle_),
      released_(other.released_) {}

void Joystick::Follow(const PointerEventData& data) {
    RectTransform* rt = GetRectTransform();
    Canvas* canvas = GetCanvas();
    Vector2 local;
    // When the point cannot be converted, the last input stays.
    if (!rt || !canvas || !canvas->ScreenPointToLocalPoint(rt, data.Position, local)) return;
    Rect r = rt->GetRect();
    Vector2 radius = r.Size() * 0.5f;
    Vector2 offset = local - r.Center();
    Vector2 in{radius.x > 0 ? offset.x / radius.x : 0.0f, radius.y > 0 ? offset.y / radius.y : 0.0f};
    float length = in.Magnitude();
    // In a 200 by 100 rectangle, an offset of (200, 0) gives (2, 0), cut to (1, 0).
    if (length > 1.0f) in = in / length;
    if (length < deadZone_) in = Vector2::Zero();
    input_ = in;
    if (auto* h = handle_.Get()) h->SetAnchoredPosition(Vector2::Scale(input_, radius) * handleRange_);
}

void Joystick::Centre() {
    input_ = Vector2::Zero();
    if (auto* h = handle_.Get()) h->SetAnchoredPosition(Vector2::Zero());
}

void Joystick::OnPointerDown(PointerEventData& data) {
    held_ = true;
    Follow(data);
}

void Joystick::OnDrag(PointerEventData& data) {
    if (held_) Follow(data);
}

void Joystick::OnPointerUp(PointerEventData&) {
    if (!held_) return;
    held_ = false;
    // Centred before the signal, so listeners read zero axes.
    Centre();
    released_.Raise();
}

void Joystick::OnDisable() {
    // Hidden mid-drag: the stick must not stay pushed.
    held_ = false;
    Centre();
}

}  // namespace Engine
