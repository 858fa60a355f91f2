#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace Engine {
namespace {

float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAt(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Where the anchored position is measured from, in the parent's local units.
Vector2 AnchorReference(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot) {
    float fx = aMin.x + (aMax.x - aMin.x) * pivot.x;
    float fy = aMin.y + (aMax.y - aMin.y) * pivot.y;
    return {parent.x + parent.width * fx, parent.y + parent.height * fy};
}

bool HasLayoutController(const SceneObject* o) {
    if (!o) return false;
    for (auto& c : o->Components())
        if (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) return true;
    return false;
}

}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      lastWritten_(other.lastWritten_) {}

RectTransform* RectTransform::ParentRect() const {
    auto* o = gameObject();
    if (!o || !o->Parent()) return nullptr;
    return dynamic_cast<RectTransform*>(o->Parent()->transform());
}

Rect RectTransform::GetRect() const {
    const RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2::Zero();
    float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::ApplyLocalPosition() {
    RectTransform* parent = ParentRect();
    Rect pr = parent ? parent->GetRect() : Rect{};
    Vector2 ref = AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
    Vector3 lp = LocalPosition();
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    applying_ = true;
    SetLocalPosition(lp);
    applying_ = false;
    lastWritten_ = {lp.x, lp.y};
    syncedParentId_ = parent ? parent->GetInstanceID() : 0;
    syncedParentRect_ = pr;
    Vector2 size = GetRect().Size();
    if (!(size == lastSize_)) {
        bool first = lastSize_.x < 0;
        lastSize_ = size;
        // A layout whose own rectangle changed size places its children again.
        if (!first && !LayoutRebuilder::IsRebuilding() && HasLayoutController(gameObject()))
            LayoutRebuilder::MarkLayoutForRebuild(this);
    }
}

void RectTransform::Changed() {
    if (applying_) return;
    Vector3 lp = LocalPosition();
    RectTransform* parent = ParentRect();
    int32_t parentId = parent ? parent->GetInstanceID() : 0;
    if (lp.x == lastWritten_.x && lp.y == lastWritten_.y && parentId == syncedParentId_) return;
    // Someone placed the element directly (a world or local position, a reparent keeping the
    // world pose): the anchored position follows.
    if (parent) parent->Refresh();
    Rect pr = parent ? parent->GetRect() : Rect{};
    Vector2 ref = AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    lastWritten_ = {lp.x, lp.y};
    syncedParentId_ = parentId;
    syncedParentRect_ = pr;
}

void RectTransform::Refresh() const {
    auto* self = const_cast<RectTransform*>(this);
    RectTransform* parent = ParentRect();
    if (parent) parent->Refresh();
    if (auto* o = gameObject())
        if (auto* canvas = o->GetComponent<Canvas>()) canvas->DriveRootRect();
    int32_t parentId = parent ? parent->GetInstanceID() : 0;
    Rect pr = parent ? parent->GetRect() : Rect{};
    if (parentId != syncedParentId_ || !(pr == syncedParentRect_)) self->ApplyLocalPosition();
}

void RectTransform::RefreshSubtree() {
    ApplyLocalPosition();
    auto* o = gameObject();
    if (!o) return;
    for (auto& child : o->Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->RefreshSubtree();
}

void RectTransform::GeometryChanged() { RefreshSubtree(); }

void RectTransform::RefreshTree() {
    Refresh();
    RefreshSubtree();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    GeometryChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    GeometryChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    GeometryChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    ApplyLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    GeometryChanged();
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    GeometryChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    GeometryChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2::Zero();
    Vector2 delta = sizeDelta_;
    SetAt(delta, a, size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    SetAt(anchorMin_, a, anchor);
    SetAt(anchorMax_, a, anchor);
    SetAt(sizeDelta_, a, size);
    float p = At(pivot_, a);
    SetAt(anchoredPosition_, a, end ? -inset - size * (1.0f - p) : inset + size * p);
    GeometryChanged();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Refresh();
    Rect r = GetRect();
    return {TransformPoint({r.XMin(), r.YMin(), 0}), TransformPoint({r.XMin(), r.YMax(), 0}),
            TransformPoint({r.XMax(), r.YMax(), 0}), TransformPoint({r.XMax(), r.YMin(), 0})};
}

Vector3 RectTransform::WorldCenter() const {
    Refresh();
    Vector2 c = GetRect().Center();
    return TransformPoint({c.x, c.y, 0});
}

RectTransform* CreateUIObject(const std::string& name, Transform* parent) {
    auto obj = SceneObject::Create(name, parent);
    return obj ? EnsureRectTransform(obj.Get()) : nullptr;
}

RectTransform* EnsureRectTransform(SceneObject* obj) {
    if (!obj) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(obj->transform())) return rt;
    auto* rt = obj->ReplaceTransform<RectTransform>();
    rt->Refresh();
    return rt;
}

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector3& world) {
    if (!rect) return false;
    rect->Refresh();
    Vector3 normal = rect->Rotation() * Vector3::Back();
    Vector3 point = rect->Position();
    Vector3 origin, dir;
    if (cam) {
        Ray ray = cam->ScreenPointToRay(screen);
        origin = ray.origin;
        dir = ray.direction;
    } else {
        origin = {screen.x, screen.y, 0};
        dir = Vector3::Forward();
    }
    float denom = Vector3::Dot(dir, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    float t = Vector3::Dot(point - origin, normal) / denom;
    // Overlay canvases are seen from both sides; a camera sees only what lies in front of it.
    if (cam && t < 0) return false;
    world = origin + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    Vector3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 local, const Camera* cam) {
    if (!rect) return {};
    rect->Refresh();
    return WorldToScreenPoint(cam, rect->TransformPoint({local.x, local.y, 0}));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    return rect->GetRect().Contains(local);
}

}  // namespace Engine
