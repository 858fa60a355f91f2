#pragma once
// Widgets a player interacts with.
//  - Selectable: the interactable flag (effective only when every ancestor canvas group is
//    interactable), a target graphic, selection
//  - Button: the click event
//  - Toggle: the on flag, its value-changed event and a silent setter
//  - Slider: range, value (clamped, optionally whole), value-changed, fill and handle
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // The own flag, and every enabled canvas group above allows interaction.
    bool IsInteractable() const;
    // Active, enabled and interactable: what a pointer needs to use it.
    bool IsEffectivelyInteractable() const { return IsActive() && IsInteractable(); }

    // The graphic that shows the widget's state (an input field's frame is tinted through it).
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    // Makes this the event system's selected object (deselecting the previous one).
    void Select();
    bool IsSelected() const;

    // A press selects the widget when it is effectively interactable.
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData&) override {}
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    void OnDisable() override;

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    // Invoke runs whether or not the button is interactable; a pointer click invokes it only
    // when the button is effectively interactable.
    UIEvent<>& OnClick() { return onClick_; }
    const UIEvent<>& OnClick() const { return onClick_; }

    void OnPointerClick(PointerEventData& data) override;

private:
    UIEvent<> onClick_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool IsOn() const { return isOn_; }
    // Raises value-changed only when the value changes.
    void SetIsOn(bool on);
    // Sets the value without raising value-changed.
    void SetIsOnWithoutNotify(bool on);
    UIEvent<bool>& OnValueChanged() { return onValueChanged_; }

    // The check mark; shown exactly while on.
    Graphic* Checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(Graphic* g);

    // A click flips the value when the toggle is effectively interactable.
    void OnPointerClick(PointerEventData& data) override;

private:
    void ShowState();
    bool isOn_ = false;
    Ref<Graphic> checkmark_;
    UIEvent<bool> onValueChanged_;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider&) = default;

    // Changing the range clamps the value again (raising value-changed when it moves).
    float MinValue() const { return min_; }
    void SetMinValue(float v);
    float MaxValue() const { return max_; }
    void SetMaxValue(float v);
    // Rounds the value to whole numbers (halves to even).
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float Value() const { return value_; }
    // Clamped to the range; raises value-changed only when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    UIEvent<float>& OnValueChanged() { return onValueChanged_; }

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    // The fill spans the value's part of its parent; the handle sits at the value.
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    // The image on the fill rect, if any.
    Image* FillImage() const;
    Image* Background() const { return background_.Get(); }
    void SetBackground(Image* image) { background_ = image; }

    // Pressing or dragging sets the value from the pointer's place along the slider.
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Ref<Image> background_;
    UIEvent<float> onValueChanged_;
};

}  // namespace Engine
