#pragma once
// Automatic layout.
//  - LayoutElement: overrides of an element's min, preferred and flexible sizes; ignore-layout
//  - HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup: place the active children
//  - ContentSizeFitter: sizes its own rectangle to its min or preferred size
//  - LayoutUtility: the sizes an element asks for (texts by the fixed per-character metric)
//  - LayoutRebuilder: a change marks the layout root dirty; dirty layouts are rebuilt at the
//    end of the frame, or at once on request. Main thread only.
// Sizes are per axis: 0 horizontal, 1 vertical.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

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
    // Places the children now along one axis (the rebuilder calls 0, then 1).
    virtual void SetLayout(int axis) = 0;

    // The children that take part: active in hierarchy, with a rect transform, not being
    // destroyed, not ignoring layout; in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    // Marks the layout this group belongs to for the end-of-frame rebuild.
    void SetDirty();

    // Engine-internal: whether the children changed since the last call (added, removed,
    // reordered, activated, deactivated).
    bool ChildrenChanged();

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

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<int64_t> lastChildren_;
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

    float MinSize(int axis) const override { return Totals(axis).min; }
    float PreferredSize(int axis) const override { return Totals(axis).preferred; }
    float FlexibleSize(int axis) const override { return Totals(axis).flexible; }
    void SetLayout(int axis) override;

protected:
    virtual bool IsVertical() const = 0;

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(RectTransform* child, int axis) const;
    Sizes Totals(int axis) const;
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
    // True while a rebuild runs (size changes then mark nothing).
    static bool IsRebuilding();

    // Engine-internal: the end-of-frame rebuild of dirty layouts.
    static void RebuildDirty();
};

}  // namespace Engine
