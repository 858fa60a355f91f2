#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPart.h"

namespace Engine {
namespace {

// Layout roots waiting for the end-of-frame rebuild, and the enabled groups (checked each frame
// for changed children).
struct RebuildState final : ContextPart {
    std::vector<Ref<RectTransform>> dirty;
    std::vector<Ref<LayoutGroup>> groups;
    int depth = 0;
};
RebuildState& S() { return Detail::UIPieceOf<RebuildState>(Detail::UIPiece::Layout); }

float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

template <class T>
T* Enabled(const SceneObject* o) {
    if (!o) return nullptr;
    for (auto* c : o->GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool IsValidGroup(const RectTransform* rt) { return rt && Enabled<LayoutGroup>(rt->gameObject()); }
bool IsValidController(const RectTransform* rt) {
    return rt && (Enabled<LayoutGroup>(rt->gameObject()) || Enabled<ContentSizeFitter>(rt->gameObject()));
}

// kind: 0 min, 1 preferred, 2 flexible. The highest priority with a non-negative value wins;
// at equal priority the largest value.
float LayoutProperty(const RectTransform* rect, int kind, int axis) {
    if (!rect || !rect->gameObject()) return 0;
    int bestPriority = -1000;
    float best = -1;
    auto offer = [&](int priority, float v) {
        if (v < 0 || std::isnan(v)) return;
        if (priority > bestPriority || (priority == bestPriority && v > best)) {
            bestPriority = priority;
            best = v;
        }
    };
    for (auto& c : rect->gameObject()->Components()) {
        auto* comp = c.get();
        if (comp == rect || !comp->IsActiveAndEnabled()) continue;
        if (auto* le = dynamic_cast<LayoutElement*>(comp)) {
            offer(1, le->Value(kind, axis));
        } else if (auto* g = dynamic_cast<LayoutGroup*>(comp)) {
            offer(0, kind == 0 ? g->MinSize(axis) : kind == 1 ? g->PreferredSize(axis) : g->FlexibleSize(axis));
        } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
            // Texts and images: no minimum, a natural preferred size, no flexibility.
            if (kind == 0) offer(0, 0);
            if (kind == 1) offer(0, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
        }
    }
    return best < 0 ? 0.0f : best;
}

void FitBottomUp(RectTransform* rt) {
    auto* o = rt->gameObject();
    if (!o || !o->ActiveInHierarchy()) return;
    for (auto& child : o->Children())
        if (auto* c = dynamic_cast<RectTransform*>(child->transform())) FitBottomUp(c);
    if (auto* f = Enabled<ContentSizeFitter>(o)) f->SetLayout();
}

void PlaceTopDown(RectTransform* rt) {
    auto* o = rt->gameObject();
    if (!o || !o->ActiveInHierarchy()) return;
    if (auto* f = Enabled<ContentSizeFitter>(o)) f->SetLayout();
    if (auto* g = Enabled<LayoutGroup>(o)) {
        g->SetLayout(0);
        g->SetLayout(1);
    }
    for (auto& child : o->Children())
        if (auto* c = dynamic_cast<RectTransform*>(child->transform())) PlaceTopDown(c);
}

void Rebuild(RectTransform* root) {
    auto& s = S();
    // The canvas may have taken a new screen size since the last frame.
    root->Refresh();
    ++s.depth;
    try {
        FitBottomUp(root);
        PlaceTopDown(root);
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
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutElement::Set(int kind, int axis, float v) {
    if (size_[kind][axis] == v) return;
    size_[kind][axis] = v;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutElement::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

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

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    auto* o = gameObject();
    if (!o) return out;
    for (auto& child : o->Children()) {
        if (!child->ActiveInHierarchy() || child->PendingDestroy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        if (!rt) continue;
        bool ignore = false;
        for (auto* le : child->GetComponents<LayoutElement>())
            if (le->Enabled() && le->IgnoreLayout()) ignore = true;
        if (!ignore) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

bool LayoutGroup::ChildrenChanged() {
    std::vector<int64_t> now;
    for (auto* rt : RectChildren()) now.push_back(rt->gameObject()->GetInstanceID());
    if (now == lastChildren_) return false;
    lastChildren_ = std::move(now);
    return true;
}

void LayoutGroup::OnEnable() {
    S().groups.push_back(Ref<LayoutGroup>(this));
    ChildrenChanged();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    auto& g = S().groups;
    g.erase(std::remove_if(g.begin(), g.end(), [&](const Ref<LayoutGroup>& x) { return x.Raw() == this || !x; }),
            g.end());
    // The layout around this group places things again without it.
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnDestroy() {
    auto& g = S().groups;
    g.erase(std::remove_if(g.begin(), g.end(), [&](const Ref<LayoutGroup>& x) { return x.Raw() == this || !x; }),
            g.end());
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
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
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

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
    Sizes s;
    if (!control_[axis]) {
        s.min = s.preferred = At(child->SizeDelta(), axis);
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    float padding = PaddingOn(axis);
    Sizes t{padding, padding, 0};
    bool across = IsVertical() != (axis == 1);
    auto children = RectChildren();
    for (auto* child : children) {
        Sizes s = ChildSizes(child, axis);
        if (across) {
            t.min = std::max(s.min + padding, t.min);
            t.preferred = std::max(s.preferred + padding, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing_;
            t.preferred += s.preferred + spacing_;
            t.flexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto* rt = GetRectTransform();
    if (!rt) return;
    auto children = RectChildren();
    if (reverse_) std::reverse(children.begin(), children.end());
    float size = At(rt->GetRect().Size(), axis);
    float align = AlignmentOnAxis(axis);
    bool across = IsVertical() != (axis == 1);
    if (across) {
        float inner = size - PaddingOn(axis);
        for (auto* child : children) {
            Sizes s = ChildSizes(child, axis);
            float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float inCell = (required - At(child->SizeDelta(), axis)) * align;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }
    Sizes t = Totals(axis);
    float pos = PaddingStart(axis);
    float perFlexible = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - PaddingOn(axis));
        else
            perFlexible = surplus / t.flexible;
    }
    // Short of room, children shrink from preferred towards min together.
    float lerp = t.min != t.preferred ? Mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0.0f;
    for (auto* child : children) {
        Sizes s = ChildSizes(child, axis);
        float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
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
    int n = static_cast<int>(RectChildren().size());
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
    int n = static_cast<int>(RectChildren().size());
    int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    cols = std::max(1, cols);
    return PaddingOn(0) + (cellSize_.x + spacing_.x) * static_cast<float>(cols) - spacing_.x;
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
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

void ContentSizeFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }
void ContentSizeFitter::OnEnable() { SetDirty(); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, 0, axis); }

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return std::max(LayoutProperty(rect, 0, axis), LayoutProperty(rect, 1, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, 2, axis); }

// ---- LayoutRebuilder ----

void LayoutRebuilder::ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect) {
    ENGINE_ASSERT_MAIN_THREAD("LayoutRebuilder::ForceRebuildLayoutImmediate");
    if (!rect) throw std::invalid_argument("ForceRebuildLayoutImmediate: the rect transform is null or destroyed");
    Rebuild(rect.Get());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    ENGINE_ASSERT_MAIN_THREAD("LayoutRebuilder::MarkLayoutForRebuild");
    if (!rect || IsRebuilding()) return;
    RectTransform* root = rect;
    while (true) {
        RectTransform* parent = root->ParentRect();
        if (!IsValidGroup(parent)) break;
        root = parent;
    }
    if (root == rect && !IsValidController(root)) return;
    auto& d = S().dirty;
    for (auto& r : d)
        if (r.Raw() == root) return;
    d.push_back(Ref<RectTransform>(root));
}

int LayoutRebuilder::PendingCount() { return static_cast<int>(S().dirty.size()); }

bool LayoutRebuilder::IsRebuilding() { return S().depth > 0; }

void LayoutRebuilder::RebuildDirty() {
    auto& s = S();
    // Children added, removed, reordered or switched on or off since the last frame.
    auto groups = s.groups;
    for (auto& g : groups)
        if (g && g->IsActiveAndEnabled() && g->ChildrenChanged()) g->SetDirty();
    auto dirty = std::move(s.dirty);
    s.dirty.clear();
    for (auto& r : dirty) {
        RectTransform* rt = r.Get();
        if (!rt || !rt->gameObject() || !rt->gameObject()->ActiveInHierarchy()) continue;
        Rebuild(rt);
    }
}

namespace Detail {
std::unique_ptr<ContextPart> MakeLayoutPiece() { return std::make_unique<RebuildState>(); }
}  // namespace Detail

}  // namespace Engine
