/*
 * Keeps the registry of enabled canvases, fits root screen-space canvases to the screen or to a
 * camera's view, and combines canvas groups along the ancestor chain. Canvases enter the registry
 * on enable and leave it on disable or destroy. Nested canvases resolve render mode and event
 * camera through the topmost canvas above them, and sorting order too unless they override it.
 * DriveRootRect records the rect, its version and the screen size after writing, and later calls
 * compare against that record.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPart.h"

namespace Engine {
namespace {

// The enabled canvases.
struct CanvasRegistry final : ContextPart {
    std::vector<Ref<Canvas>> canvases;
};
std::vector<Ref<Canvas>>& Registry() {
    return Detail::UIPieceOf<CanvasRegistry>(Detail::UIPiece::Canvases).canvases;
}

// Matches by raw pointer as well as by dead reference, so a canvas is removed even if its
// reference already tests as null. A second call for the same canvas finds nothing to remove.
void Forget(Canvas* c) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Ref<Canvas>& x) { return x.Raw() == c || !x; }), r.end());
}

// The limit applies to the squared distance, so points closer than 0.0001 units count as equal.
bool Near(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-8f; }

}  // namespace

Canvas::Canvas() = default;

// As a member of Canvas, this runs inside the defaulted constructor and copy constructor and in
// the destructor, so none of them needs its own resync call.
Canvas::LifeMark::LifeMark() { Detail::ResyncAllRects(); }
Canvas::LifeMark::LifeMark(const LifeMark&) { Detail::ResyncAllRects(); }
Canvas::LifeMark::~LifeMark() { Detail::ResyncAllRects(); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    DriveRootRect();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    markedForRebuild_ = true;
    ++rebuildRequests_;
}

bool Canvas::IsRootCanvas() const {
    auto* o = gameObject();
    if (!o) return true;
    for (auto* p = o->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// The walk doesn't stop at the first canvas found; each higher one replaces it, so the last match
// is the topmost.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    auto* o = gameObject();
    if (!o) return root;
    for (auto* p = o->Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

// With a root at order 5, a nested canvas set to 20 yields 5, or 20 once it overrides sorting.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting_ || IsRootCanvas()) return sortingOrder_;
    return RootCanvas()->sortingOrder_;
}

RenderMode Canvas::EffectiveRenderMode() const { return RootCanvas()->renderMode_; }

Camera* Canvas::EventCamera() const {
    Canvas* root = RootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera_.Get();
        case RenderMode::WorldSpace: {
            Camera* cam = root->worldCamera_.Get();
            return cam ? cam : Camera::Main();
        }
    }
    return nullptr;
}

RectTransform* Canvas::GetRectTransform() const {
    return gameObject() ? Detail::AsRectTransform(gameObject()->transform()) : nullptr;
}

bool Canvas::ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screen, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, EventCamera(), local);
}

Vector2 Canvas::LocalPointToScreenPoint(const RectTransform* rect, Vector2 local) const {
    return RectTransformUtility::LocalPointToScreenPoint(rect, local, EventCamera());
}

void Canvas::DriveRootRect() {
    // The setters below can refresh the rect and lead back here; driving_ stops that recursion.
    if (driving_ || renderMode_ == RenderMode::WorldSpace) return;
    const int width = Application::ScreenWidth();
    const int height = Application::ScreenHeight();
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    // A canvas that follows a camera skips the early return below, because the camera can move
    // without changing the rect's version.
    const bool followsCamera = cam && cam->transform();
    // Every rect's refresh under the canvas comes here: a scene root whose pose nobody wrote since
    // it last took this screen size is where it belongs.
    if (!followsCamera && width == drivenWidth_ && height == drivenHeight_) {
        auto* o = gameObject();
        Transform* t = o && !o->Parent() ? o->transform() : nullptr;
        // Instance ids are never reused: the same id is the rect driven last time.
        if (t && t->GetInstanceID() == drivenRect_ && t->Version() == drivenVersion_) {
            auto* rt = static_cast<RectTransform*>(t);
            if (rt->AnchorMin() == Vector2::Zero() && rt->AnchorMax() == Vector2::Zero() &&
                rt->Pivot() == Vector2{0.5f, 0.5f} &&
                rt->SizeDelta() == Vector2{static_cast<float>(width), static_cast<float>(height)})
                return;
        }
    }
    if (!IsRootCanvas()) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    driving_ = true;
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    rt->SetAnchorMin(Vector2::Zero());
    rt->SetAnchorMax(Vector2::Zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w, h});
    // Anchors at zero and a centred pivot put the rect's middle at half the screen size: 1920 by
    // 1080 gives (960, 540, 0).
    Vector3 pos{w * 0.5f, h * 0.5f, 0.0f};
    Quaternion rot = Quaternion::Identity();
    float scale = 1.0f;
    if (followsCamera) {
        // The plane at that distance whose height fills the camera's view, one unit per pixel.
        Transform* ct = cam->transform();
        pos = ct->Position() + ct->Forward() * planeDistance_;
        rot = ct->Rotation();
        float tanHalf = std::tan(cam->FieldOfView() * 0.5f * Mathf::Deg2Rad);
        // With a 60 degree field of view, distance 100 and height 1080, this is 2 * 100 * 0.577 /
        // 1080, about 0.107 units per pixel. A zero height falls back to 1 to avoid dividing by
        // zero.
        scale = h > 0 ? 2.0f * planeDistance_ * tanHalf / h : 1.0f;
    }
    if (!Near(rt->LocalScale(), {scale, scale, scale})) rt->SetLocalScale({scale, scale, scale});
    // The dot product is the cosine of half the angle between the rotations, so differences below
    // roughly 0.16 degrees are not written.
    if (Quaternion::Dot(rt->Rotation(), rot) < 0.999999f) rt->SetRotation(rot);
    if (!Near(rt->Position(), pos)) rt->SetPosition(pos);
    // Recorded after the last write, so that the stored version already includes the changes made
    // by this drive.
    drivenRect_ = rt->GetInstanceID();
    drivenVersion_ = rt->Version();
    drivenWidth_ = width;
    drivenHeight_ = height;
    driving_ = false;
}

void Canvas::OnEnable() {
    Registry().push_back(Ref<Canvas>(this));
    DriveRootRect();
}

void Canvas::OnDisable() { Forget(this); }
void Canvas::OnDestroy() { Forget(this); }

// The base call goes first, so the resync runs with the destroy request already made.
void Canvas::RequestDestroy() {
    Component::RequestDestroy();
    Detail::ResyncAllRects();
}

// Dead references are pruned from the registry itself, while inactive canvases are only left out
// of the result. The returned pointers are not owning, so don't keep them beyond the canvases'
// lifetime.
std::vector<Canvas*> Canvas::AllEnabled() {
    std::vector<Canvas*> out;
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Canvas>& x) { return !x; }), r.end());
    for (auto& c : r)
        if (c->IsActiveAndEnabled()) out.push_back(c.Get());
    return out;
}

GraphicRaycaster::GraphicRaycaster() = default;

// ---- CanvasGroup ----

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha); }

namespace {
// Calls fn for every enabled group that counts for obj, nearest first.
template <class Fn>
void ForEachGroup(const SceneObject* obj, Fn fn) {
    for (const SceneObject* o = obj; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, so its ignore-parents flag has no effect
            // either.
            if (!g->Enabled()) continue;
            fn(*g);
            stop = stop || g->IgnoreParentGroups();
        }
        // Tested only after all groups on this object have been visited, so siblings of an
        // ignoring group still count, whatever their order.
        if (stop) return;
    }
}
}  // namespace

// Groups of 0.5 on the object and 0.5 on its parent give 0.25; with no groups, or a null object,
// the result is 1.
float CanvasGroup::EffectiveAlpha(const SceneObject* obj) {
    float a = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= g.alpha_; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = ok && g.interactable_; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts_; });
    return ok;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeCanvasPiece() { return std::make_unique<CanvasRegistry>(); }
}  // namespace Detail

}  // namespace Engine
