#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPart.h"

// Sections: the rebuild state and the rules of the per-rect bookkeeping; the rebuild pass;
// the components; LayoutUtility and LayoutRebuilder; the hooks of the other UI types.

namespace Engine {
namespace {

using Kind = Detail::RectLayout::Kind;

void ObjectLeft(SceneObject* o);

// Layout roots waiting for the end-of-frame rebuild, and the enabled groups (their lists of
// children are compared each frame).
struct RebuildState final : ContextPart {
    RebuildState() {
        leftHandle = World::ObjectDeactivated().Add([](SceneObject* o) { ObjectLeft(o); });
    }
    ~RebuildState() override { World::ObjectDeactivated().Remove(leftHandle); }
    std::vector<Ref<RectTransform>> dirty;
    // Enabled groups, each with a fingerprint of its child objects as last seen: a frame with
    // nothing moved reads only these and each group's list of children. Each group takes itself
    // out when disabled, before it can go away.
    struct Watch {
        LayoutGroup* group;
        const SceneObject* owner;
        uint64_t fingerprint;
    };
    std::vector<Watch> groups;
    int depth = 0;
    // Counts rebuild passes; the hierarchy holds still during one.
    uint32_t pass = 0;
    // The rect whose own fitter is running: its resizing needs no second visit.
    const RectTransform* current = nullptr;
    // A group is placing a child: that is no move by hand.
    bool placing = false;
    Signal<SceneObject*>::Handle leftHandle = 0;
};
RebuildState& S() { return Detail::UIPieceOf<RebuildState>(Detail::UIPiece::Layout); }
RebuildState* StateOrNull() {
    return static_cast<RebuildState*>(Detail::UIPieceOrNull(Detail::UIPiece::Layout));
}

float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// ---- per-rect bookkeeping ----

UIBehaviour* First(const RectTransform* rt, Kind kind) {
    if (!rt) return nullptr;
    for (auto& e : rt->Layout().components)
        if (e.kind == kind && !e.component->PendingDestroy()) return e.component;
    return nullptr;
}
LayoutGroup* GroupOf(const RectTransform* rt) {
    return static_cast<LayoutGroup*>(First(rt, Kind::Group));
}
ContentSizeFitter* FitterOf(const RectTransform* rt) {
    return static_cast<ContentSizeFitter*>(First(rt, Kind::Fitter));
}
bool IsValidGroup(const RectTransform* rt) {
    return GroupOf(rt) != nullptr;
}
bool IsValidController(const RectTransform* rt) {
    return GroupOf(rt) || FitterOf(rt);
}

// rect's min, preferred and flexible size on an axis, from its enabled layout components: the
// highest priority with a non-negative value wins, at equal priority the largest value. Kept
// until ForgetSizes.
const float* SizesOf(const RectTransform* rect, int axis) {
    auto& d = rect->Layout();
    if (d.sizesValid[axis]) return d.sizes[axis];
    int bestPriority[3] = {-1000, -1000, -1000};
    float best[3] = {-1, -1, -1};
    auto offer = [&](int kind, int priority, float v) {
        if (v < 0 || std::isnan(v)) return;
        if (priority > bestPriority[kind] || (priority == bestPriority[kind] && v > best[kind])) {
            bestPriority[kind] = priority;
            best[kind] = v;
        }
    };
    for (auto& e : d.components) {
        if (e.component->PendingDestroy()) continue;
        switch (e.kind) {
            case Kind::Element: {
                auto* le = static_cast<const LayoutElement*>(e.component);
                for (int kind = 0; kind < 3; ++kind) offer(kind, 1, le->Value(kind, axis));
                break;
            }
            case Kind::Group: {
                LayoutSizes g = static_cast<const LayoutGroup*>(e.component)->CalculateSizes(axis);
                offer(0, 0, g.Min);
                offer(1, 0, g.Preferred);
                offer(2, 0, g.Flexible);
                break;
            }
            case Kind::Graphic: {
                // Texts and images: no minimum, a natural preferred size, no flexibility.
                auto* gr = static_cast<const Graphic*>(e.component);
                offer(0, 0, 0);
                offer(1, 0, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
                break;
            }
            case Kind::Fitter:
                break;
        }
    }
    for (int kind = 0; kind < 3; ++kind) d.sizes[axis][kind] = best[kind] < 0 ? 0.0f : best[kind];
    d.sizesValid[axis] = true;
    return d.sizes[axis];
}

// Forgets rt's sizes on the axes of mask (bit 0 horizontal, bit 1 vertical), and those of the
// groups above that are made from them. Sizes already forgotten were forgotten above as well.
void ForgetSizes(RectTransform* rt, int mask) {
    while (rt) {
        auto& d = rt->Layout();
        bool wasKept = false;
        for (int a = 0; a < 2; ++a)
            if ((mask >> a) & 1) {
                wasKept = wasKept || d.sizesValid[a] || d.groupSizesValid[a];
                d.sizesValid[a] = false;
                d.groupSizesValid[a] = false;
            }
        if (!wasKept) return;
        RectTransform* parent = rt->ParentRect();
        if (!IsValidGroup(parent)) return;
        rt = parent;
    }
}

// Lists child in parent's queue for the next rebuild that reaches parent.
void Enqueue(RectTransform* child, RectTransform* parent) {
    auto& d = child->Layout();
    if (d.queuedIn == parent) return;
    d.queuedIn = parent;
    parent->Layout().pending.emplace_back(child);
}

void Schedule(RectTransform* root) {
    auto& d = root->Layout();
    if (d.scheduled) return;
    d.scheduled = true;
    S().dirty.emplace_back(root);
}

// Something about rect's layout changed: its sizes on the axes of `sizes` (and those made from
// them) are forgotten; its fitter and group run on the axes of `place` at the next rebuild of
// its layout root (the topmost of the unbroken chain of groups above it), which is queued the
// way down to it and (when `schedule`) scheduled. Axes are bits: 1 horizontal, 2 vertical.
// Nothing is scheduled when no layout is involved, nor while a rebuild runs.
void Mark(RectTransform* rect, int sizes, int place = 3, bool schedule = true) {
    // What is being destroyed lays out nothing; its parent heard when Destroy was called.
    if (!rect || (rect->gameObject() && rect->gameObject()->PendingDestroy())) return;
    if (sizes) ForgetSizes(rect, sizes);
    if (S().depth > 0) return;
    rect->Layout().dirty |= static_cast<uint8_t>(place | sizes);
    RectTransform* node = rect;
    while (RectTransform* parent = node->ParentRect()) {
        if (!IsValidGroup(parent)) break;
        // Its group places this child again on the axes where the child's sizes may differ.
        parent->Layout().dirty |= static_cast<uint8_t>(sizes);
        Enqueue(node, parent);
        node = parent;
    }
    if (schedule && (node != rect || IsValidController(rect))) Schedule(node);
}

// The group above rect (if any) has other children to lay out.
void MarkParentGroup(RectTransform* rect) {
    RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (auto* g = GroupOf(parent)) {
        g->ChildrenMayHaveChanged();
        Mark(parent, 3);
    }
}

// A child object stopped being active in hierarchy, or is being destroyed (told once when
// Destroy is called and again when it goes).
void ObjectLeft(SceneObject* o) {
    if (!o || !o->Parent()) return;
    if (auto* parent = Detail::AsRectTransform(o->Parent()->transform())) {
        if (auto* g = GroupOf(parent)) {
            if (o->PendingDestroy() && !g->ChildLeaving(o)) return;
            g->ChildrenMayHaveChanged();
            Mark(parent, 3);
        }
    }
}

// ---- the rebuild pass ----
// It follows the queues down from the root: first the fitters bottom-up (a child's fitted size
// is in place before its parent's group reads it), then top-down each queued rect's fitter and
// group. A rect whose rectangle changed size during the pass is queued under its parent as it
// happens, so the pass goes on below it.

bool Live(const RectTransform* rt) {
    auto* o = rt->gameObject();
    return o && o->ActiveInHierarchy();
}

bool IsChildOf(const RectTransform* child, const RectTransform* parent) {
    auto* o = child->gameObject();
    return o && o->Parent() && o->Parent() == parent->gameObject();
}

// A child rect that its parent's group lays out: active, not being destroyed, not ignoring
// layout.
bool TakesPart(const RectTransform* rt) {
    auto* o = rt->gameObject();
    if (!o || !o->ActiveInHierarchy() || o->PendingDestroy()) return false;
    for (auto& e : rt->Layout().components)
        if (e.kind == Kind::Element && !e.component->PendingDestroy() &&
            static_cast<const LayoutElement*>(e.component)->IgnoreLayout())
            return false;
    return true;
}

void RunFitter(ContentSizeFitter* f, const RectTransform* rt) {
    auto& s = S();
    const RectTransform* before = s.current;
    s.current = rt;
    try {
        f->SetLayout();
    } catch (...) {
        s.current = before;
        throw;
    }
    s.current = before;
}

void FitQueued(RectTransform* rt) {
    if (!Live(rt)) return;
    auto& d = rt->Layout();
    for (size_t i = 0; i < d.pending.size(); ++i) {
        RectTransform* c = d.pending[i].Get();
        if (c && c->Layout().queuedIn == rt && IsChildOf(c, rt)) FitQueued(c);
    }
    if (d.dirty)
        if (auto* f = FitterOf(rt)) RunFitter(f, rt);
}

void PlaceQueued(RectTransform* rt) {
    // An inactive rect keeps its marks; its components mark it again when it comes back.
    if (!Live(rt)) return;
    auto& d = rt->Layout();
    if (d.dirty) {
        int axes = d.dirty;
        d.dirty = 0;
        if (auto* f = FitterOf(rt)) RunFitter(f, rt);
        if (auto* g = GroupOf(rt)) {
            // Each axis is placed from the sizes and the rectangle on that axis alone, but for
            // a flexible grid.
            if (g->CouplesAxes()) axes = 3;
            if (axes & 1) g->UpdateLayout(0, d.pending);
            if (axes & 2) g->UpdateLayout(1, d.pending);
        }
    }
    // The queue grows while its children are placed.
    for (size_t i = 0; i < d.pending.size(); ++i) {
        RectTransform* c = d.pending[i].Get();
        if (!c || c->Layout().queuedIn != rt) continue;
        c->Layout().queuedIn = nullptr;
        if (IsChildOf(c, rt)) PlaceQueued(c);
    }
    d.pending.clear();
}

// Every rect below root runs its fitter and group, and every size below is worked out afresh.
void QueueAll(RectTransform* rt) {
    auto& d = rt->Layout();
    d.dirty = 3;
    d.sizesValid[0] = d.sizesValid[1] = false;
    d.groupSizesValid[0] = d.groupSizesValid[1] = false;
    if (auto* g = GroupOf(rt)) g->ChildrenMayHaveChanged();
    auto* o = rt->gameObject();
    if (!o) return;
    for (auto& child : o->Children())
        if (auto* c = Detail::AsRectTransform(child->transform())) {
            Enqueue(c, rt);
            QueueAll(c);
        }
}

void Rebuild(RectTransform* root, bool full) {
    auto& s = S();
    // The canvas may have taken a new screen size since the last frame.
    root->Refresh();
    if (full) {
        ForgetSizes(root, 3);
        QueueAll(root);
    }
    ++s.depth;
    if (++s.pass == 0) s.pass = 1;
    try {
        FitQueued(root);
        PlaceQueued(root);
    } catch (...) {
        --s.depth;
        throw;
    }
    --s.depth;
}

}  // namespace

// ---- LayoutElement ----

void LayoutElement::SetIgnoreLayout(bool value) {
    if (value == ignoreLayout_) return;
    ignoreLayout_ = value;
    MarkParentGroup(GetRectTransform());
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutElement::Set(int kind, int axis, float v) {
    if (size_[kind][axis] == v) return;
    size_[kind][axis] = v;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutElement::OnEnable() {
    Detail::LayoutComponentEnabled(this, Kind::Element);
    // Its ignore-layout flag counts again.
    MarkParentGroup(GetRectTransform());
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutElement::OnDisable() {
    Detail::LayoutComponentDisabled(this);
    // A destroyed element told the layout when Destroy was called.
    if (PendingDestroy()) return;
    MarkParentGroup(GetRectTransform());
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

// ---- LayoutGroup ----

LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : UIBehaviour(other), padding_(other.padding_), childAlignment_(other.childAlignment_) {}

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding == padding_) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == childAlignment_) return;
    childAlignment_ = a;
    SetDirty();
}

namespace {
bool SameObjects(const std::vector<std::shared_ptr<SceneObject>>& now,
                 const std::vector<const SceneObject*>& seen) {
    if (now.size() != seen.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].get() != seen[i]) return false;
    return true;
}

// The child objects in order, folded into one number.
uint64_t Fingerprint(const std::vector<std::shared_ptr<SceneObject>>& children) {
    uint64_t h = children.size();
    for (auto& c : children) {
        h = (h ^ reinterpret_cast<uintptr_t>(c.get())) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

void TakeOut(LayoutGroup* g) {
    auto& groups = S().groups;
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const RebuildState::Watch& w) { return w.group == g; }),
                 groups.end());
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    return LayoutChildren();
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    auto* o = gameObject();
    if (!o) {
        rectChildren_.clear();
        listChildren_.clear();
        return rectChildren_;
    }
    const auto& children = o->Children();
    // Within a rebuild pass one look is enough.
    auto& s = S();
    const uint32_t pass = s.depth > 0 ? s.pass : 0;
    if (!childrenStale_ && ((pass != 0 && checkedPass_ == pass) || SameObjects(children, listChildren_))) {
        checkedPass_ = pass;
        return rectChildren_;
    }
    checkedPass_ = pass;
    // Moved in or out without telling anyone (sibling moves, reparenting): the sizes kept here
    // and above were made from other children.
    if (!childrenStale_)
        if (RectTransform* rt = GetRectTransform()) {
            ForgetSizes(rt, 3);
            if (RectTransform* parent = rt->ParentRect(); IsValidGroup(parent)) ForgetSizes(parent, 3);
        }
    childrenStale_ = false;
    placeAll_[0] = placeAll_[1] = true;
    listChildren_.clear();
    rectChildren_.clear();
    for (auto& child : children) {
        listChildren_.push_back(child.get());
        auto* rt = Detail::AsRectTransform(child->transform());
        if (rt && TakesPart(rt)) rectChildren_.push_back(rt);
    }
    return rectChildren_;
}

void LayoutGroup::SetDirty() {
    PlaceAllAgain();
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

bool LayoutGroup::ChildrenChanged() {
    auto* o = gameObject();
    if (!o) return false;
    const auto& children = o->Children();
    if (SameObjects(children, frameChildren_)) return false;
    // Children destroyed since they were seen (and reported then) are no news when they go.
    bool changed = false;
    size_t next = 0;
    for (auto& child : children) {
        while (next < frameChildren_.size() && frameLeaving_[next] && frameChildren_[next] != child.get())
            ++next;
        if (next < frameChildren_.size() && frameChildren_[next] == child.get())
            ++next;
        else
            changed = true;
    }
    for (; next < frameChildren_.size(); ++next) changed = changed || !frameLeaving_[next];
    frameChildren_.clear();
    frameLeaving_.clear();
    for (auto& child : children) {
        frameChildren_.push_back(child.get());
        frameLeaving_.push_back(child->PendingDestroy());
    }
    if (changed) childrenStale_ = true;
    return changed;
}

bool LayoutGroup::ChildLeaving(const SceneObject* child) {
    for (size_t i = 0; i < frameChildren_.size(); ++i)
        if (frameChildren_[i] == child) {
            if (frameLeaving_[i]) return false;
            frameLeaving_[i] = true;
            return true;
        }
    return true;
}

void LayoutGroup::OnEnable() {
    S().groups.push_back({this, gameObject(), gameObject() ? Fingerprint(gameObject()->Children()) : 0});
    Detail::LayoutComponentEnabled(this, Kind::Group);
    ChildrenChanged();
    childrenStale_ = true;
    SetDirty();
}

void LayoutGroup::OnDisable() {
    TakeOut(this);
    Detail::LayoutComponentDisabled(this);
    // The layout around this group places things again without it (a destroyed group told it
    // when Destroy was called).
    if (!PendingDestroy()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnDestroy() {
    TakeOut(this);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    auto* rt = GetRectTransform();
    float available = rt ? At(rt->GetRect().Size(), axis) : 0.0f;
    float surplus = available - (requiredSpaceWithoutPadding + PaddingOn(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    auto& s = S();
    const bool before = s.placing;
    s.placing = true;
    try {
        child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                             pos, size);
    } catch (...) {
        s.placing = before;
        throw;
    }
    s.placing = before;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    SetChildAlongAxis(child, axis, pos, At(child->SizeDelta(), axis));
}

// ---- Horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    if (v == spacing_) return;
    spacing_ = v;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetFlag(bool& flag, bool v) {
    if (flag == v) return;
    flag = v;
    SetDirty();
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis) const {
    LayoutSizes s;
    if (!control_[axis]) {
        s.Min = s.Preferred = At(child->SizeDelta(), axis);
    } else {
        const float* sizes = SizesOf(child, axis);
        s.Min = sizes[0];
        s.Preferred = std::max(sizes[0], sizes[1]);
        s.Flexible = sizes[2];
    }
    if (expand_[axis]) s.Flexible = std::max(s.Flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    // The object's first group keeps its totals on the rect, with the rect's sizes.
    RectTransform* rt = GetRectTransform();
    Detail::RectLayout* kept = rt && GroupOf(rt) == this ? &rt->Layout() : nullptr;
    if (kept && kept->groupSizesValid[axis])
        return {kept->groupSizes[axis][0], kept->groupSizes[axis][1], kept->groupSizes[axis][2]};
    float padding = PaddingOn(axis);
    LayoutSizes t{padding, padding, 0};
    bool across = IsVertical() != (axis == 1);
    const auto& children = LayoutChildren();
    for (auto* child : children) {
        LayoutSizes s = ChildSizes(child, axis);
        if (across) {
            t.Min = std::max(s.Min + padding, t.Min);
            t.Preferred = std::max(s.Preferred + padding, t.Preferred);
            t.Flexible = std::max(s.Flexible, t.Flexible);
        } else {
            t.Min += s.Min + spacing_;
            t.Preferred += s.Preferred + spacing_;
            t.Flexible += s.Flexible;
        }
    }
    if (!across && !children.empty()) {
        t.Min -= spacing_;
        t.Preferred -= spacing_;
    }
    t.Preferred = std::max(t.Min, t.Preferred);
    if (kept) {
        kept->groupSizes[axis][0] = t.Min;
        kept->groupSizes[axis][1] = t.Preferred;
        kept->groupSizes[axis][2] = t.Flexible;
        kept->groupSizesValid[axis] = true;
    }
    return t;
}

void HorizontalOrVerticalLayoutGroup::PlaceAcross(RectTransform* child, int axis, float size) {
    float align = AlignmentOnAxis(axis);
    float inner = size - PaddingOn(axis);
    LayoutSizes s = ChildSizes(child, axis);
    float required = std::clamp(inner, s.Min, std::max(s.Min, s.Flexible > 0 ? size : s.Preferred));
    // StartOffset, with this rect's size at hand.
    float start = PaddingStart(axis) + (size - (required + PaddingOn(axis))) * align;
    if (control_[axis]) {
        SetChildAlongAxis(child, axis, start, required);
    } else {
        float inCell = (required - At(child->SizeDelta(), axis)) * align;
        SetChildAlongAxis(child, axis, start + inCell);
    }
}

void HorizontalOrVerticalLayoutGroup::UpdateLayout(int axis, const std::vector<Ref<RectTransform>>& queued) {
    auto* rt = GetRectTransform();
    if (!rt) return;
    bool across = IsVertical() != (axis == 1);
    // Re-making the list of children asks for a full placement.
    LayoutChildren();
    float size = At(rt->GetRect().Size(), axis);
    if (!across || placeAll_[axis] || size != placedSize_[axis]) {
        SetLayout(axis);
        return;
    }
    // The others are where the last placement put them, as nothing they depend on changed.
    const size_t n = queued.size();
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = queued[i].Get();
        if (child && IsChildOf(child, rt) && TakesPart(child)) PlaceAcross(child, axis, size);
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto* rt = GetRectTransform();
    if (!rt) return;
    // A copy: placing a child can mark this list for re-making.
    std::vector<RectTransform*> children = LayoutChildren();
    if (reverse_) std::reverse(children.begin(), children.end());
    float size = At(rt->GetRect().Size(), axis);
    float align = AlignmentOnAxis(axis);
    bool across = IsVertical() != (axis == 1);
    placeAll_[axis] = false;
    placedSize_[axis] = size;
    if (across) {
        for (auto* child : children) PlaceAcross(child, axis, size);
        return;
    }
    LayoutSizes t = Totals(axis);
    float pos = PaddingStart(axis);
    float perFlexible = 0;
    float surplus = size - t.Preferred;
    if (surplus > 0) {
        if (t.Flexible == 0)
            pos = StartOffset(axis, t.Preferred - PaddingOn(axis));
        else
            perFlexible = surplus / t.Flexible;
    }
    // Short of room, children shrink from preferred towards min together.
    float lerp = t.Min != t.Preferred ? Mathf::Clamp01((size - t.Min) / (t.Preferred - t.Min)) : 0.0f;
    for (auto* child : children) {
        LayoutSizes s = ChildSizes(child, axis);
        float childSize = s.Min + (s.Preferred - s.Min) * lerp + s.Flexible * perFlexible;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float inCell = (childSize - At(child->SizeDelta(), axis)) * align;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        pos += childSize + spacing_;
    }
}

// ---- Grid ----

void GridLayoutGroup::SetCellSize(Vector2 v) {
    if (v == cellSize_) return;
    cellSize_ = v;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
    if (v == spacing_) return;
    spacing_ = v;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    startCorner_ = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    constraintCount_ = std::max(1, n);
    SetDirty();
}

int GridLayoutGroup::ColumnsThatFit() const {
    auto* rt = GetRectTransform();
    float width = rt ? rt->GetRect().width : 0.0f;
    float step = cellSize_.x + spacing_.x;
    if (step <= 0) return 1 << 20;
    return std::max(1, static_cast<int>(std::floor((width - PaddingOn(0) + spacing_.x + 0.001f) / step)));
}

int GridLayoutGroup::RowsThatFit() const {
    auto* rt = GetRectTransform();
    float height = rt ? rt->GetRect().height : 0.0f;
    float step = cellSize_.y + spacing_.y;
    if (step <= 0) return 1 << 20;
    return std::max(1, static_cast<int>(std::floor((height - PaddingOn(1) + spacing_.y + 0.001f) / step)));
}

float GridLayoutGroup::MinSize(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    int cells = 1;
    if (axis == 0) {
        if (constraint_ == Constraint::FixedColumnCount) cells = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount) cells = ceilDiv(n, constraintCount_);
    } else {
        if (constraint_ == Constraint::FixedColumnCount) cells = ceilDiv(n, constraintCount_);
        else if (constraint_ == Constraint::FixedRowCount) cells = constraintCount_;
        else cells = ceilDiv(n, ColumnsThatFit());
    }
    return PaddingOn(axis) + (At(cellSize_, axis) + At(spacing_, axis)) * static_cast<float>(cells) - At(spacing_, axis);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    if (axis == 1 || constraint_ != Constraint::Flexible) return MinSize(axis);
    int n = static_cast<int>(LayoutChildren().size());
    int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    cols = std::max(1, cols);
    return PaddingOn(0) + (cellSize_.x + spacing_.x) * static_cast<float>(cols) - spacing_.x;
}

void GridLayoutGroup::SetLayout(int axis) {
    std::vector<RectTransform*> children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    int countX = 1, countY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        countX = constraintCount_;
        countY = ceilDiv(n, countX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        countY = constraintCount_;
        countX = ceilDiv(n, countY);
    } else {
        countX = ColumnsThatFit();
        countY = RowsThatFit();
    }
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int perMain, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, ceilDiv(n, perMain));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, ceilDiv(n, perMain));
    }
    Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                     static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    float start = StartOffset(axis, At(required, axis));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        int cell = axis == 0 ? x : y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], axis,
                          start + (At(cellSize_, axis) + At(spacing_, axis)) * static_cast<float>(cell),
                          At(cellSize_, axis));
    }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (fit_[0] == m) return;
    fit_[0] = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (fit_[1] == m) return;
    fit_[1] = m;
    SetDirty();
}

void ContentSizeFitter::SetLayout() {
    auto* rt = GetRectTransform();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (fit_[axis] == FitMode::Unconstrained) continue;
        float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                    : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      size);
    }
}

// A fitter sizes its own rectangle and changes no sizes the layout asks for.
void ContentSizeFitter::SetDirty() {
    ENGINE_ASSERT_MAIN_THREAD("ContentSizeFitter::SetDirty");
    Mark(GetRectTransform(), 0);
}

void ContentSizeFitter::OnEnable() {
    Detail::LayoutComponentEnabled(this, Kind::Fitter);
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    Detail::LayoutComponentDisabled(this);
    if (!PendingDestroy()) SetDirty();
}

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return rect ? SizesOf(rect, axis)[0] : 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0;
    const float* sizes = SizesOf(rect, axis);
    return std::max(sizes[0], sizes[1]);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return rect ? SizesOf(rect, axis)[2] : 0.0f;
}

// ---- LayoutRebuilder ----

void LayoutRebuilder::ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect) {
    ENGINE_ASSERT_MAIN_THREAD("LayoutRebuilder::ForceRebuildLayoutImmediate");
    if (!rect) throw std::invalid_argument("ForceRebuildLayoutImmediate: the rect transform is null or destroyed");
    Rebuild(rect.Get(), true);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    ENGINE_ASSERT_MAIN_THREAD("LayoutRebuilder::MarkLayoutForRebuild");
    Mark(rect, 3);
}

int LayoutRebuilder::PendingCount() { return static_cast<int>(S().dirty.size()); }

bool LayoutRebuilder::IsRebuilding() { return S().depth > 0; }

void LayoutRebuilder::RebuildDirty() {
    auto& s = S();
    // Children added, removed or moved since the last frame; activation changes and
    // ignore-layout flags have told their groups already.
    for (size_t i = 0; i < s.groups.size(); ++i) {
        auto& w = s.groups[i];
        if (!w.owner) continue;
        const uint64_t now = Fingerprint(w.owner->Children());
        if (now == w.fingerprint) continue;
        w.fingerprint = now;
        LayoutGroup* g = w.group;
        if (!g->PendingDestroy() && g->ChildrenChanged()) g->SetDirty();
    }
    if (s.dirty.empty()) return;
    auto dirty = std::move(s.dirty);
    s.dirty.clear();
    for (auto& r : dirty) {
        RectTransform* rt = r.Get();
        if (!rt) continue;
        rt->Layout().scheduled = false;
        if (!rt->gameObject() || !rt->gameObject()->ActiveInHierarchy()) continue;
        Rebuild(rt, false);
    }
}

// ---- hooks of the other UI types ----

namespace Detail {

std::unique_ptr<ContextPart> MakeLayoutPiece() { return std::make_unique<RebuildState>(); }

void LayoutComponentEnabled(UIBehaviour* component, RectLayout::Kind kind) {
    RectTransform* rt = component->GetRectTransform();
    if (!rt) return;
    auto& list = rt->Layout().components;
    for (auto& e : list)
        if (e.component == component) return;
    list.push_back({component, kind});
    if (list.size() < 2) return;
    // Attachment order, so the first group or fitter is the one a search would find.
    const auto& all = component->gameObject()->Components();
    auto index = [&](const UIBehaviour* c) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == c) return i;
        return all.size();
    };
    std::stable_sort(list.begin(), list.end(), [&](const RectLayout::Entry& a, const RectLayout::Entry& b) {
        return index(a.component) < index(b.component);
    });
}

void LayoutComponentDisabled(UIBehaviour* component) {
    RectTransform* rt = component->GetRectTransform();
    if (!rt) return;
    std::erase_if(rt->Layout().components,
                  [&](const RectLayout::Entry& e) { return e.component == component; });
}

void LayoutComponentDestroyRequested(UIBehaviour* component) {
    RectTransform* rt = component->GetRectTransform();
    if (!rt || !StateOrNull()) return;
    for (auto& e : rt->Layout().components) {
        if (e.component != component) continue;
        if (e.kind == RectLayout::Kind::Element) MarkParentGroup(rt);
        Mark(rt, e.kind != RectLayout::Kind::Fitter ? 3 : 0);
        return;
    }
}

void LayoutRectResized(RectTransform* rect, Vector2 oldSize, Vector2 oldSizeDelta) {
    auto* s = StateOrNull();
    if (!s) return;
    Vector2 size = rect->GetRect().Size();
    Vector2 delta = rect->SizeDelta();
    int changed = 0;
    for (int a = 0; a < 2; ++a)
        if (At(oldSize, a) != At(size, a) || At(oldSizeDelta, a) != At(delta, a)) changed |= 1 << a;
    // A flexible grid has as many rows as its width leaves it.
    if (oldSize.x != size.x)
        if (auto* g = GroupOf(rect); g && g->CouplesAxes()) ForgetSizes(rect, 2);
    // A group that leaves a child's size alone sizes itself from the child's size delta.
    RectTransform* parent = rect->ParentRect();
    int parentAxes = 0;
    if (auto* g = GroupOf(parent)) {
        for (int a = 0; a < 2; ++a)
            if (At(oldSizeDelta, a) != At(delta, a) && g->ReadsChildSizeDelta(a)) parentAxes |= 1 << a;
        if (parentAxes) {
            ForgetSizes(parent, parentAxes);
            // The child's place depends on its size delta too.
            g->PlaceAllAgain();
        }
    }
    if (s->depth > 0) {
        // The pass goes on below this rect (unless it is the one fitting itself now).
        if (rect != s->current) {
            rect->Layout().dirty |= static_cast<uint8_t>(changed);
            if (parent) Enqueue(rect, parent);
        }
        if (parentAxes) parent->Layout().dirty |= static_cast<uint8_t>(parentAxes);
        return;
    }
    // A layout whose own rectangle changed size places its children again.
    if (IsValidController(rect)) Mark(rect, 0, changed);
    if (parentAxes) Mark(parent, parentAxes);
}

void LayoutRectArrived(RectTransform* rect) {
    if (!StateOrNull()) return;
    MarkParentGroup(rect);
}

void LayoutRectMoved(RectTransform* rect) {
    auto* s = StateOrNull();
    if (!s || s->placing) return;
    // The group puts it back where it belongs at the next rebuild of its layout, whatever
    // brings that about; a move by hand schedules none.
    RectTransform* parent = rect->ParentRect();
    if (auto* g = GroupOf(parent)) {
        g->PlaceAllAgain();
        parent->Layout().dirty = 3;
        Mark(parent, 0, 3, false);
    }
}

void MarkLayoutAxes(RectTransform* rect, int axes) {
    ENGINE_ASSERT_MAIN_THREAD("LayoutRebuilder::MarkLayoutForRebuild");
    if (axes) Mark(rect, axes);
}

}  // namespace Detail

}  // namespace Engine
