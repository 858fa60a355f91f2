#pragma once
// The rectangle of a UI element and the geometry around it.
//  - RectTransform: anchors in the parent's rectangle, pivot, anchored position, size delta and
//    the offsets derived from them; the local position follows, so on an overlay canvas
//    Position() is the element's screen point in pixels
//  - RectTransformUtility: screen points to points in a rectangle through a camera, and back
//  - CreateUIObject / EnsureRectTransform: how UI objects get their rect transform
//  - Detail::RectLayout: what the layout keeps on each rect (engine-internal)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

class Camera;
class Canvas;
class RectTransform;
class UIBehaviour;

namespace Detail {

// Engine-internal: the layout's bookkeeping on one rect. engine/ui/Layout.cpp owns the rules;
// nothing else writes it.
struct RectLayout {
    enum class Kind : uint8_t { Element, Group, Fitter, Graphic };
    struct Entry {
        UIBehaviour* component;
        Kind kind;
    };
    // The object's layout components while they are active and enabled, in attachment order:
    // each adds itself on enable and takes itself out on disable, so lookups never cast.
    std::vector<Entry> components;
    // Min, preferred and flexible size per axis, kept until something they are made of changes.
    float sizes[2][3] = {};
    bool sizesValid[2] = {false, false};
    // What the object's group alone asks, which its own placement reads; kept alike.
    float groupSizes[2][3] = {};
    bool groupSizesValid[2] = {false, false};
    // The axes (bit 0 horizontal, bit 1 vertical) on which the object's fitter and group run
    // at the next rebuild that reaches it.
    uint8_t dirty = 0;
    // Waiting in the layout root's rebuild queue.
    bool scheduled = false;
    // The parent whose `pending` lists it (compared, never followed).
    const RectTransform* queuedIn = nullptr;
    // Children that need the next rebuild, or have something below them that does; the rebuild
    // follows these lists down from the layout root instead of visiting every rect.
    std::vector<Ref<RectTransform>> pending;
};

// Engine-internal: something rects follow only at their next geometry read changed (a parent, a
// canvas, a transform swapped): every rect climbs to its root again at its next Refresh.
void ResyncAllRects();
// Engine-internal: t as a rect transform, or null; casts only transforms added without their type.
RectTransform* AsRectTransform(Transform* t);

}  // namespace Detail

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    // A copy keeps the anchored layout and re-derives its local position under its new parent.
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    // Fractions of the parent's rectangle (0..1 usually); changing them keeps the anchored
    // position and size delta, so the rectangle moves or resizes.
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // The point the element is placed and scaled around, as a fraction of its own rectangle.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // Position of the pivot relative to the anchors' reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    // Size minus the anchors' span of the parent's size (the size itself with joined anchors).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors;
    // setting one moves that corner only.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local units, placed around the pivot: x = -pivot.x * width.
    Engine::Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> WorldCorners() const;
    // Centre of the rectangle in world space.
    Vector3 WorldCenter() const;

    // Sets the size along one axis keeping the anchors (size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on one parent edge, at `inset` from it, `size` long along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rect transform, or null under a plain transform or at a root.
    RectTransform* ParentRect() const;
    // Brings the local position (and a driven canvas rectangle) up to date with the parents.
    // Every geometry read of the UI module calls it. A change of a rectangle reaches the rects
    // below it at once, and root canvases follow the screen at the input point and at the end
    // of each frame, so game code reading Position() between frames sees current values; after
    // a reparent that keeps the local values (SetParent(p, false)) the rect follows its new
    // parent at its next geometry read.
    void Refresh() const;
    // Refresh, then every rect transform below follows.
    void RefreshTree();

    // Engine-internal: the layout's bookkeeping on this rect (engine/ui/Layout.cpp).
    Detail::RectLayout& Layout() const { return layout_; }

protected:
    void Changed() override;
    // The object became active in hierarchy: it may have moved or changed while it was not.
    void OnEnable() override;
    // Moved under another parent: its place is re-derived at the next geometry read.
    void ParentChanged() override;

private:
    friend class Canvas;
    friend RectTransform* EnsureRectTransform(SceneObject* obj);
    // The rectangle from the anchored fields and the parent's size, the slow way (no cache).
    Engine::Rect ComputeRect() const;
    // Writes the local position from the anchored fields and the parent's rectangle.
    void ApplyLocalPosition();
    // Re-derives the cached rectangle under the parent's; tells the layout when the size changed.
    void SyncRect(const Engine::Rect& parentRect);
    // After a size or pivot change: this element follows, and the rects below it as far as
    // their own rectangles change.
    void GeometryChanged();
    // The children whose parent rectangle changed follow it, recursively.
    void PropagateToChildren();
    // Every rect below re-derives its place, changed or not.
    void RefreshSubtree();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};

    // What the local position was last derived from.
    int32_t syncedParentId_ = -1;
    Engine::Rect syncedParentRect_;
    Vector2 lastWritten_;
    Vector2 lastSize_{-1.0f, -1.0f};
    Vector2 lastSizeDelta_{-1.0f, -1.0f};
    bool applying_ = false;
    // GetRect's answer while the parent is still the one it was derived under.
    Engine::Rect rect_;
    bool rectValid_ = false;
    const SceneObject* rectParent_ = nullptr;
    // ParentRect's answer for the parent transform with this instance id (ids are never reused).
    mutable int32_t parentKey_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
    // The resync epoch at which a Refresh last found this rect and every rect above it in step
    // with their parents. Changes of a rect reach the rects below it at once, so while the epoch
    // holds only the screen (through the chain's canvas) can have moved them.
    mutable uint64_t syncedEpoch_ = 0;
    // The canvas on the topmost rect of that chain carrying one, or null.
    mutable Canvas* syncedCanvas_ = nullptr;
    mutable Detail::RectLayout layout_;
};

// A new scene object with a rect transform, under parent when given (keeping local values),
// else at the root of the active scene.
RectTransform* CreateUIObject(const std::string& name, Transform* parent = nullptr);
// The object's rect transform, swapping a plain transform for one first. Call it before
// anything holds the object's old transform. Null for a null object.
RectTransform* EnsureRectTransform(SceneObject* obj);

struct RectTransformUtility {
    // The point of rect's plane under a screen point (pixels from the bottom left), through cam;
    // a null cam is the overlay view straight along +z. False when the ray misses the plane
    // (parallel, or the plane behind the camera) or rect is null.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                   Vector3& world);
    // The same point in rect's local units (the units of GetRect()).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                   Vector2& local);
    // A world point to a screen point; a null cam gives the point's x and y (overlay).
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
    // A point in rect's local units to a screen point.
    static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 local, const Camera* cam);
    // Whether the screen point lies inside rect (lower edges inclusive, upper exclusive).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam);
};

}  // namespace Engine
