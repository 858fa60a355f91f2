/*
 * Scrolls by shifting the content's world position until its bounds, measured in the viewport's
 * local units, reach the wanted place. Bounds supplies those figures for reading, setting and
 * dragging, one axis at a time (0 horizontal, 1 vertical), and MoveContent makes the shift.
 * OnBeginDrag has to run before OnDrag, which moves by the difference from the last stored pointer
 * point.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* ScrollRect::Viewport() const {
    if (auto* v = viewport_.Get()) return v;
    return GetRectTransform();
}

bool ScrollRect::Bounds(int axis, float& viewMin, float& viewSize, float& contentMin, float& contentSize) const {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return false;
    view->Refresh();
    Rect vr = view->GetRect();
    viewMin = axis == 0 ? vr.x : vr.y;
    viewSize = axis == 0 ? vr.width : vr.height;
    float lo = Mathf::Infinity, hi = -Mathf::Infinity;
    // All four corners are measured, so rotated or scaled content gets its full extent along the
    // view's axis.
    for (const Vector3& corner : content->WorldCorners()) {
        Vector3 p = view->InverseTransformPoint(corner);
        float v = axis == 0 ? p.x : p.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    contentMin = lo;
    contentSize = hi - lo;
    return true;
}

float ScrollRect::Normalized(int axis) const {
    float viewMin, viewSize, contentMin, contentSize;
    if (!Bounds(axis, viewMin, viewSize, contentMin, contentSize)) return 0;
    // Nothing is hidden, so there is no span to divide by: content at -10..70 in a view at 0..100
    // reads 1.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    // A view at 0..100 over content at -50..250 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::MoveContent(int axis, float deltaInView) {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return;
    Vector3 local = axis == 0 ? Vector3{deltaInView, 0, 0} : Vector3{0, deltaInView, 0};
    content->SetPosition(content->Position() + view->TransformVector(local));
}

void ScrollRect::SetNormalized(int axis, float v) {
    float viewMin, viewSize, contentMin, contentSize;
    if (!Bounds(axis, viewMin, viewSize, contentMin, contentSize)) return;
    float hidden = contentSize - viewSize;
    // Not clamped: a v outside 0..1 moves the content past its ends.
    float delta = (viewMin - v * hidden) - contentMin;
    if (std::fabs(delta) <= 0.01f) return;
    MoveContent(axis, delta);
    onValueChanged_.Invoke(NormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    // Each axis raises its own event, so a change on both invokes listeners twice.
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    Canvas* canvas = GetCanvas();
    RectTransform* view = Viewport();
    // From where the press began, so the first movement scrolls too.
    if (canvas && view) canvas->ScreenPointToLocalPoint(view, data.PressPosition, lastPointerLocal_);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Canvas* canvas = GetCanvas();
    RectTransform* view = Viewport();
    Vector2 local;
    if (!canvas || !view || !canvas->ScreenPointToLocalPoint(view, data.Position, local)) return;
    Vector2 delta = local - lastPointerLocal_;
    // Stored even when the content cannot move, so after overshooting an end, dragging back
    // scrolls at once.
    lastPointerLocal_ = local;
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        float viewMin, viewSize, contentMin, contentSize;
        if (!Bounds(axis, viewMin, viewSize, contentMin, contentSize)) continue;
        float hidden = contentSize - viewSize;
        // Clamped movement: content smaller than the view stays put.
        if (hidden <= 0) continue;
        // Content 300 long in a view at 0..100 keeps its lower edge within -200..0.
        float wanted = std::clamp(contentMin + (axis == 0 ? delta.x : delta.y), viewMin - hidden, viewMin);
        if (std::fabs(wanted - contentMin) < 1e-4f) continue;
        MoveContent(axis, wanted - contentMin);
        moved = true;
    }
    if (moved) onValueChanged_.Invoke(NormalizedPosition());
}

}  // namespace Engine
