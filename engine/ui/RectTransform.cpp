#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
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

// Moves on whenever rects may have fallen behind their parents without being told; a fresh rect's
// zero never matches it. It only ever grows, so contexts can share it (main thread only).
uint64_t resyncEpoch = 1;

}  // namespace

namespace Detail {

void ResyncAllRects() { ++resyncEpoch; }

RectTransform* AsRectTransform(Transform* t) {
    if (!t) return nullptr;
    const void* key = World::TypeKeyOf(t);
    if (key == ComponentTypeKey<RectTransform>()) return static_cast<RectTransform*>(t);
    if (key == ComponentTypeKey<Transform>()) return nullptr;
    return dynamic_cast<RectTransform*>(t);
}

}  // namespace Detail

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      lastWritten_(other.lastWritten_) {}

// Rects below may still have climbed through it.
RectTransform::~RectTransform() { Detail::ResyncAllRects(); }

RectTransform* RectTransform::ParentRect() const {
    auto* o = gameObject();
    if (!o || !o->Parent()) return nullptr;
    Transform* t = o->Parent()->transform();
    if (!t) return nullptr;
    // Asked at every step up and down the hierarchy: cast once per parent transform.
    if (t->GetInstanceID() != parentKey_) {
        parentRect_ = Detail::AsRectTransform(t);
        parentKey_ = t->GetInstanceID();
    }
    return parentRect_;
}

Rect RectTransform::GetRect() const {
    auto* o = gameObject();
    if (rectValid_ && o && o->Parent() == rectParent_) return rect_;
    return ComputeRect();
}

Rect RectTransform::ComputeRect() const {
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
    SyncRect(pr);
}

void RectTransform::SyncRect(const Rect& parentRect) {
    float w = parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    rectValid_ = true;
    rectParent_ = gameObject() ? gameObject()->Parent() : nullptr;
    Vector2 size{w, h};
    if (size == lastSize_ && sizeDelta_ == lastSizeDelta_) return;
    bool first = lastSize_.x < 0;
    Vector2 oldSize = lastSize_, oldSizeDelta = lastSizeDelta_;
    lastSize_ = size;
    lastSizeDelta_ = sizeDelta_;
    // Layouts that depend on this size place things again.
    if (!first) Detail::LayoutRectResized(this, oldSize, oldSizeDelta);
}

void RectTransform::Changed() {
    if (applying_) return;
    Vector3 lp = LocalPosition();
    RectTransform* parent = ParentRect();
    int32_t parentId = parent ? parent->GetInstanceID() : 0;
    if (lp.x == lastWritten_.x && lp.y == lastWritten_.y && parentId == syncedParentId_) return;
    // Someone placed the element directly (a world or local position, a reparent keeping the
    // world pose): the anchored position follows.
    Detail::LayoutRectMoved(this);
    if (parent) parent->Refresh();
    Rect pr = parent ? parent->GetRect() : Rect{};
    Vector2 ref = AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    lastWritten_ = {lp.x, lp.y};
    syncedParentId_ = parentId;
    syncedParentRect_ = pr;
    // Under a new parent the size may follow other anchors' span.
    Rect before = rect_;
    bool had = rectValid_;
    SyncRect(pr);
    if (!had || !(before == rect_)) PropagateToChildren();
}

void RectTransform::Refresh() const {
    auto* self = const_cast<RectTransform*>(this);
    auto* o = gameObject();
    if (syncedEpoch_ == resyncEpoch && o && rectParent_ == o->Parent()) {
        // Nothing above fell behind since the last climb; only the screen can have moved it.
        if (Canvas* canvas = syncedCanvas_) {
            // Its object is being destroyed: whatever canvas is left there drives the rect.
            if (canvas->PendingDestroy())
                canvas = canvas->gameObject() ? canvas->gameObject()->GetComponent<Canvas>() : nullptr;
            if (canvas) canvas->DriveRootRect();
        }
        return;
    }
    const uint64_t epoch = resyncEpoch;
    RectTransform* parent = ParentRect();
    if (parent) parent->Refresh();
    Canvas* canvas = o ? o->GetComponent<Canvas>() : nullptr;
    if (canvas) canvas->DriveRootRect();
    int32_t parentId = parent ? parent->GetInstanceID() : 0;
    Rect pr = parent ? parent->GetRect() : Rect{};
    bool moved = !rectValid_ || rectParent_ != (o ? o->Parent() : nullptr);
    if (moved || parentId != syncedParentId_ || !(pr == syncedParentRect_)) {
        Rect before = rect_;
        bool had = rectValid_;
        self->ApplyLocalPosition();
        if (!had || !(before == rect_)) self->PropagateToChildren();
    }
    // The whole chain is in step unless something fell behind meanwhile.
    if (o && resyncEpoch == epoch && (!parent || parent->syncedEpoch_ == epoch)) {
        syncedEpoch_ = epoch;
        syncedCanvas_ = parent && parent->syncedCanvas_ ? parent->syncedCanvas_ : canvas;
    }
}

void RectTransform::PropagateToChildren() {
    auto* o = gameObject();
    if (!o) return;
    const int32_t id = GetInstanceID();
    for (auto& child : o->Children()) {
        auto* rt = Detail::AsRectTransform(child->transform());
        if (!rt) continue;
        if (rt->rectValid_ && rt->rectParent_ == o && rt->syncedParentId_ == id &&
            rt->syncedParentRect_ == rect_)
            continue;
        Rect before = rt->rect_;
        bool had = rt->rectValid_;
        rt->ApplyLocalPosition();
        // Grandchildren depend on the child's rectangle only, not on where it sits.
        if (!had || !(before == rt->rect_)) rt->PropagateToChildren();
    }
}

void RectTransform::RefreshSubtree() {
    ApplyLocalPosition();
    auto* o = gameObject();
    if (!o) return;
    for (auto& child : o->Children())
        if (auto* rt = Detail::AsRectTransform(child->transform())) rt->RefreshSubtree();
}

void RectTransform::GeometryChanged() {
    Rect before = rect_;
    bool had = rectValid_;
    ApplyLocalPosition();
    if (!had || !(before == rect_)) PropagateToChildren();
}

void RectTransform::RefreshTree() {
    Refresh();
    RefreshSubtree();
}

void RectTransform::OnEnable() {
    // Instantiated, or moved while inactive: catch up with the parent, then tell the layout.
    Refresh();
    Detail::LayoutRectArrived(this);
}

void RectTransform::ParentChanged() { Detail::ResyncAllRects(); }

// Each setter tells the layout it was placed by hand, so its group puts it back where it
// belongs at the next placement.

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Detail::LayoutRectMoved(this);
    GeometryChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Detail::LayoutRectMoved(this);
    GeometryChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Detail::LayoutRectMoved(this);
    GeometryChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Detail::LayoutRectMoved(this);
    ApplyLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Detail::LayoutRectMoved(this);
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
    Detail::LayoutRectMoved(this);
    GeometryChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Detail::LayoutRectMoved(this);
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
    float p = At(pivot_, a);
    float position = end ? -inset - size * (1.0f - p) : inset + size * p;
    // Layouts place every child at every rebuild; most are already where they belong.
    auto* o = gameObject();
    if (At(anchorMin_, a) == anchor && At(anchorMax_, a) == anchor && At(sizeDelta_, a) == size &&
        At(anchoredPosition_, a) == position && rectValid_ && o && o->Parent() == rectParent_)
        return;
    SetAt(anchorMin_, a, anchor);
    SetAt(anchorMax_, a, anchor);
    SetAt(sizeDelta_, a, size);
    SetAt(anchoredPosition_, a, position);
    Detail::LayoutRectMoved(this);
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
    if (auto* rt = Detail::AsRectTransform(obj->transform())) return rt;
    auto* rt = obj->ReplaceTransform<RectTransform>();
    // The rects below had a plain parent, so their chains ended there.
    Detail::ResyncAllRects();
    rt->Refresh();
    // Rect children made under the plain transform now have a parent rectangle.
    rt->PropagateToChildren();
    Detail::LayoutRectArrived(rt);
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
