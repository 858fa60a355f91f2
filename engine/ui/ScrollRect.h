#pragma once
// A scroll view: content moved inside a viewport by drags, its place read and set as a
// normalised position (0 at the left or bottom end of the content, 1 at the right or top).
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* rect) { content_ = rect; }
    // The visible area; the scroll rect's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rect) { viewport_ = rect; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }

    // Where the viewport is along the content's hidden part. Content no larger than the
    // viewport reads 0 or 1 by which side sticks out. Setting moves the content.
    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float HorizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float VerticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    // Raised with the normalised position whenever a drag or a setter moves the content.
    UIEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

    // Drags move the content on the enabled axes, kept inside the viewport's reach.
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    // Content and viewport bounds in the viewport's local units, per axis.
    bool Bounds(int axis, float& viewMin, float& viewSize, float& contentMin, float& contentSize) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void MoveContent(int axis, float deltaInView);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Vector2 lastPointerLocal_;
    UIEvent<Vector2> onValueChanged_;
};

// Accepted on scroll views and inert headless (it culls off-screen rows on a device).
class ScrollRectOcclusion : public UIBehaviour {
public:
    ScrollRectOcclusion() = default;
    ScrollRectOcclusion(const ScrollRectOcclusion&) = default;
};

}  // namespace Engine
