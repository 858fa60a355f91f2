#pragma once
// Automatic layout.
//  - LayoutElement: overrides of an element's min, preferred and flexible sizes; ignore-layout
//  - HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup: place the active children
//  - ContentSizeFitter: sizes its own rectangle to its min or preferred size
//  - LayoutUtility: the sizes an element asks for (texts by the fixed per-character metric)
//  - LayoutRebuilder: a change marks the layout root dirty; dirty layouts are rebuilt at the
//    end of the frame, or at once on request. Main thread only.
// Sizes are per axis: 0 horizontal, 1 vertical.
//
// Cost: the layout components add themselves to their rect when enabled (subclasses that
// override OnEnable or OnDisable call the base), so nothing searches an object's components.
// Each rect keeps its min, preferred and flexible sizes until something they are made of
// changes, and a change queues only the way down to it from its layout root: the end-of-frame
// rebuild runs the fitters and groups on that way, and below it only where a rectangle changed
// size. A frame with nothing dirty rebuilds nothing; it only compares each enabled group's list
// of children with the one it saw last (sibling moves and reparenting tell nobody else).
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// What an element asks of the layout above it along one axis.
struct LayoutSizes {
    float Min = 0, Preferred = 0, Flexible = 0;
};

struct RectOffset {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
    bool operator==(const RectOffset& o) const {
        return Left == o.Left && Right == o.Right && Top == o.Top && Bottom == o.Bottom;
    }
};

class LayoutElement : public UIBehaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    // The parent's layout group skips this element.
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    // A negative value (the default, -1) leaves the size to the element's other components.
    float MinWidth() const { return size_[0][0]; }
    void SetMinWidth(float v) { Set(0, 0, v); }
    float MinHeight() const { return size_[0][1]; }
    void SetMinHeight(float v) { Set(0, 1, v); }
    float PreferredWidth() const { return size_[1][0]; }
    void SetPreferredWidth(float v) { Set(1, 0, v); }
    float PreferredHeight() const { return size_[1][1]; }
    void SetPreferredHeight(float v) { Set(1, 1, v); }
    float FlexibleWidth() const { return size_[2][0]; }
    void SetFlexibleWidth(float v) { Set(2, 0, v); }
    float FlexibleHeight() const { return size_[2][1]; }
    void SetFlexibleHeight(float v) { Set(2, 1, v); }
    // kind: 0 min, 1 preferred, 2 flexible.
    float Value(int kind, int axis) const { return size_[kind][axis]; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int kind, int axis, float v);
    bool ignoreLayout_ = false;
    float size_[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};

class LayoutGroup : public UIBehaviour {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    // What this group asks of its parent's layout (or of a fitter on its object).
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const { (void)axis; return 0; }
    // The three at once; the layout asks this once per axis and keeps the answer.
    virtual LayoutSizes CalculateSizes(int axis) const {
        return {MinSize(axis), PreferredSize(axis), FlexibleSize(axis)};
    }
    // Places the children now along one axis (the rebuilder calls 0, then 1).
    virtual void SetLayout(int axis) = 0;

    // The children that take part: active in hierarchy, with a rect transform, not being
    // destroyed, not ignoring layout; in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    // Marks the layout this group belongs to for the end-of-frame rebuild.
    void SetDirty();

    // Engine-internal: whether the sequence of child objects changed since the last call
    // (added, removed, reordered, moved in or out); activation changes are reported apart.
    bool ChildrenChanged();
    // Engine-internal: RectChildren kept between calls; re-made when the child objects differ
    // from those it was made from, or after ChildrenMayHaveChanged. Valid until the next call.
    const std::vector<RectTransform*>& LayoutChildren() const;
    // Engine-internal: a child was activated, deactivated, destroyed or changed ignore-layout.
    void ChildrenMayHaveChanged() {
        childrenStale_ = true;
        PlaceAllAgain();
    }
    // Engine-internal: the next placement places every child (a child was moved or resized by
    // hand, or the group's settings changed).
    void PlaceAllAgain() { placeAll_[0] = placeAll_[1] = true; }
    // Engine-internal: places along one axis for a rebuild that lists in `queued` the children
    // that may ask for other sizes than at the last placement; the default places every child.
    virtual void UpdateLayout(int axis, const std::vector<Ref<RectTransform>>& queued) {
        (void)queued;
        SetLayout(axis);
    }
    // Engine-internal: Destroy was called on a child object; false when it was already told.
    // Its removal at the end of the frame is then no change for ChildrenChanged.
    bool ChildLeaving(const SceneObject* child);
    // Engine-internal: what the group asks and how it places on one axis depend on its
    // rectangle on the other (its vertical sizes on its width).
    virtual bool CouplesAxes() const { return false; }
    // Engine-internal: the group reads its children's size delta (not their sizes) on an axis.
    virtual bool ReadsChildSizeDelta(int axis) const {
        (void)axis;
        return false;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float AlignmentOnAxis(int axis) const;
    // Padding-side offset that aligns content of this size (padding excluded) in the rectangle.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float PaddingOn(int axis) const { return static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical()); }
    float PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? padding_.Left : padding_.Top); }
    // Puts a child at pos from the left (axis 0) or top (axis 1) edge, size long; without a
    // size the child keeps its size delta on that axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

    // Since the last full placement on an axis: whether it must place every child again, and
    // the size of the rectangle it placed them in.
    mutable bool placeAll_[2] = {true, true};
    float placedSize_[2] = {-1, -1};

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    // The child objects ChildrenChanged saw last, and which of them are being destroyed.
    std::vector<const SceneObject*> frameChildren_;
    std::vector<bool> frameLeaving_;
    // LayoutChildren's list and the child objects it was made from.
    mutable std::vector<const SceneObject*> listChildren_;
    mutable std::vector<RectTransform*> rectChildren_;
    mutable bool childrenStale_ = true;
    mutable uint32_t checkedPass_ = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    // Gap between neighbouring children along the group's axis.
    float Spacing() const { return spacing_; }
    void SetSpacing(float v);
    // The group sets its children's size on that axis (from their preferred sizes); on by default.
    bool ChildControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v) { SetFlag(control_[0], v); }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) { SetFlag(control_[1], v); }
    // Children share the spare room on that axis; on by default.
    bool ChildForceExpandWidth() const { return expand_[0]; }
    void SetChildForceExpandWidth(bool v) { SetFlag(expand_[0], v); }
    bool ChildForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpandHeight(bool v) { SetFlag(expand_[1], v); }
    // Last child first.
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { SetFlag(reverse_, v); }

    float MinSize(int axis) const override { return Totals(axis).Min; }
    float PreferredSize(int axis) const override { return Totals(axis).Preferred; }
    float FlexibleSize(int axis) const override { return Totals(axis).Flexible; }
    LayoutSizes CalculateSizes(int axis) const override { return Totals(axis); }
    void SetLayout(int axis) override;
    bool ReadsChildSizeDelta(int axis) const override { return !control_[axis]; }
    // Across the group's direction each child is placed on its own: only the queued ones move.
    void UpdateLayout(int axis, const std::vector<Ref<RectTransform>>& queued) override;

protected:
    virtual bool IsVertical() const = 0;

private:
    LayoutSizes ChildSizes(RectTransform* child, int axis) const;
    LayoutSizes Totals(int axis) const;
    // Places one child across the group's direction in a rectangle `size` long on that axis.
    void PlaceAcross(RectTransform* child, int axis, float size);
    void SetFlag(bool& flag, bool v);

    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
    bool reverse_ = false;
};

// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

protected:
    bool IsVertical() const override { return false; }
};

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

protected:
    bool IsVertical() const override { return true; }
};

// Children in cells of one size, row by row (or column by column) from a start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 v);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    // Columns or rows of a fixed constraint; at least 1.
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n);

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void SetLayout(int axis) override;
    bool CouplesAxes() const override { return constraint_ == Constraint::Flexible; }

private:
    // Cells that fit across the current width (flexible constraint).
    int ColumnsThatFit() const;
    int RowsThatFit() const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m);
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m);
    // Sizes the rectangle on the fitted axes now.
    void SetLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

struct LayoutUtility {
    // The sizes an element asks for, from its enabled layout components: a layout element's
    // non-negative overrides win; otherwise the largest of its layout group, text (the fixed
    // per-character metric) and image (the sprite's size); 0 without any.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

class LayoutRebuilder {
public:
    // Rebuilds the layout of rect and everything below it now: fitters size their rectangles,
    // groups place their children. Throws std::invalid_argument for a null or destroyed rect.
    static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect);
    // Marks the layout root of rect (the topmost of the unbroken chain of layout groups above
    // it, or rect itself when it carries a layout component) for the end-of-frame rebuild;
    // nothing when no layout is involved. Null does nothing.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Layout roots waiting for the end-of-frame rebuild.
    static int PendingCount();
    // True while a rebuild runs (changes then schedule nothing; the running pass takes in the
    // rectangles it resizes).
    static bool IsRebuilding();

    // Engine-internal: the end-of-frame rebuild of dirty layouts.
    static void RebuildDirty();
};

namespace Detail {
// Engine-internal hooks of the UI module's own types into the layout.
// A layout component (or graphic) became active and enabled / stopped being so.
void LayoutComponentEnabled(UIBehaviour* component, RectLayout::Kind kind);
void LayoutComponentDisabled(UIBehaviour* component);
// Destroy was called on a component: the layout stops counting it at once.
void LayoutComponentDestroyRequested(UIBehaviour* component);
// A rect's size or size delta changed (not at its first placement).
void LayoutRectResized(RectTransform* rect, Vector2 oldSize, Vector2 oldSizeDelta);
// A rect became active in hierarchy, or an object got its rect transform.
void LayoutRectArrived(RectTransform* rect);
// A rect was placed or sized by hand (not by its parent's group).
void LayoutRectMoved(RectTransform* rect);
// What rect asks may have changed on some axes only (bits: 1 horizontal, 2 vertical); as
// MarkLayoutForRebuild otherwise.
void MarkLayoutAxes(RectTransform* rect, int axes);
}  // namespace Detail

}  // namespace Engine
