/*
 * Turns pointer input and setter calls into selection, clicks, an on flag or a slider value. The
 * handlers that act on a pointer first check that the widget is effectively interactable; the
 * setters do not, so code can change a widget the player cannot. Toggle and Slider store a new
 * value, update their visuals and only then raise the event, so listeners see the finished state.
 * Slider input runs from pointer to fraction to value, and from there back to a fraction for the
 * anchors.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    if (gameObject()) EventSystem::SetSelectedGameObject(gameObject());
}

bool Selectable::IsSelected() const {
    return gameObject() && EventSystem::CurrentSelectedGameObject() == gameObject();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsEffectivelyInteractable()) Select();
}

void Selectable::OnDisable() {
    // A hidden widget cannot keep the keyboard; it hears its own deselect even though it is
    // no longer enabled.
    if (!IsSelected()) return;
    // Reached only while this widget holds the selection, so disabling another one leaves the
    // selection alone.
    OnDeselect();
    EventSystem::SetSelectedGameObject(nullptr);
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) {
    if (!IsEffectivelyInteractable()) return;
    onClick_.Invoke();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
    // Also ends the recursion when a listener sets the same value again.
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetCheckmark(Graphic* g) {
    checkmark_ = g;
    ShowState();
}

void Toggle::ShowState() {
    if (auto* g = checkmark_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsEffectivelyInteractable()) return;
    SetIsOn(!isOn_);
}

// ---- Slider ----

float Slider::Clamp(float v) const {
    // NaN never equals itself, so Set would take it for a change on every call.
    if (std::isnan(v)) v = min_;
    v = Mathf::Clamp(v, min_, max_);
    if (wholeNumbers_) v = static_cast<float>(Mathf::RoundToInt(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    // Compared after clamping: at 1 in a range of 0..1, setting 5 changes nothing and raises
    // nothing.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    // Clamps the stored value to the new range: 2 in 0..10 becomes 5 when the minimum rises to 5.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its fraction has changed: 5 is 0.5 of 0..10
    // but 0.25 of 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (value == wholeNumbers_) return;
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const { return Mathf::InverseLerp(min_, max_, value_); }

// Whole numbers can shift the result: 0.44 of 0..5 is 2.2, stored as 2, and reads back as 0.4.
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

Image* Slider::FillImage() const {
    auto* rt = fillRect_.Get();
    return rt && rt->gameObject() ? rt->gameObject()->GetComponent<Image>() : nullptr;
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (auto* fill = fillRect_.Get()) {
        Vector2 aMin = Vector2::Zero(), aMax = Vector2::One();
        if (auto* image = FillImage(); image && image->GetType() == Image::Type::Filled) {
            // A filled image shows the value by its fill amount, so its rect keeps the full span
            // of the parent.
            image->SetFillAmount(t);
        } else if (reversed) {
            // At t = 0.3 a reversed fill spans 0.7..1, a forward one 0..0.3.
            setAxis(aMin, 1.0f - t);
        } else {
            setAxis(aMax, t);
        }
        fill->SetAnchorMin(aMin);
        fill->SetAnchorMax(aMax);
    }
    if (auto* handle = handleRect_.Get()) {
        Vector2 aMin = Vector2::Zero(), aMax = Vector2::One();
        float at = reversed ? 1.0f - t : t;
        // Both anchors meet at the value on the sliding axis, while on the other axis the handle
        // stretches with its parent.
        setAxis(aMin, at);
        setAxis(aMax, at);
        handle->SetAnchorMin(aMin);
        handle->SetAnchorMax(aMax);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    // The fill's or handle's parent spans the slider's travel; else the slider itself.
    RectTransform* area = GetRectTransform();
    // Anchors are fractions of the parent, so measuring the pointer in that same rectangle puts
    // the fill or handle under it.
    if (auto* f = fillRect_.Get(); f && f->ParentRect())
        area = f->ParentRect();
    else if (auto* h = handleRect_.Get(); h && h->ParentRect())
        area = h->ParentRect();
    Canvas* canvas = GetCanvas();
    Vector2 local;
    if (!area || !canvas || !canvas->ScreenPointToLocalPoint(area, data.Position, local)) return;
    Rect r = area->GetRect();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // The rectangle starts at r.x, not 0: with width 200 and a centred pivot, local x 50 gives (50
    // + 100) / 200 = 0.75. A rectangle without extent gives 0.
    float t = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0.0f)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0.0f);
    // Dragging beyond either end holds the value at that end.
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // Selection is requested before the value changes.
    Selectable::OnPointerDown(data);
    if (IsEffectivelyInteractable()) SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsEffectivelyInteractable()) SetFromPointer(data);
}

}  // namespace Engine
