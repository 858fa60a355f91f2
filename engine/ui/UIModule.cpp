/*
 * Flattens the live canvases into sections sorted for drawing, and ties the UI pieces to the
 * player loop. CollectSections opens a unit at a root canvas and Walk descends from it, combining
 * group state on the way and opening a further unit at a nested canvas that overrides sorting; the
 * sorted units are then stripped down to their sections. UIPart owns the pieces and the two hooks
 * that drive them in each frame, and UIPieceOrNull reaches a single piece through the live part.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPart.h"

namespace Engine::UIModule {
namespace {

// A section with its sort fields, compared as modeRank, then order, then key; the fields are
// dropped once the order is settled.
struct Unit {
    Section section;
    int modeRank = 0;
    int order = 0;
    std::vector<int> key;
};

// Scene position, then sibling indices from the root down: the engine's hierarchy order.
std::vector<int> HierarchyKey(const SceneObject* o) {
    // An object at sibling index 2 under a root at index 1 in the first scene gives {0, 1, 2}. Its
    // parent's {0, 1} is a prefix of that, so the parent compares lower and comes first.
    std::vector<int> key;
    for (const SceneObject* p = o; p; p = p->Parent()) key.push_back(p->GetSiblingIndex());
    int scene = 0;
    auto order = SceneManager::SearchOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == o->GetScene()) scene = static_cast<int>(i);
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

void Combine(const SceneObject* o, Node& ctx) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // With 0.5 inherited, a group of alpha 0.8 gives 0.4, or plain 0.8 when it ignores parent
        // groups. Ignoring also discards what earlier groups on the same object contributed.
        if (g->IgnoreParentGroups()) {
            ctx.alpha = g->Alpha();
            ctx.interactable = g->Interactable();
            ctx.blocksRaycasts = g->BlocksRaycasts();
        } else {
            ctx.alpha *= g->Alpha();
            ctx.interactable = ctx.interactable && g->Interactable();
            ctx.blocksRaycasts = ctx.blocksRaycasts && g->BlocksRaycasts();
        }
    }
}

// ctx is passed by value, so one child's group state cannot leak into its siblings. unit is an
// index because pushing nested units may reallocate the vector. unitRoot stops an overriding
// canvas from opening a unit for itself again and recursing without end.
void Walk(SceneObject* o, Node ctx, size_t unit, bool unitRoot, std::vector<Unit>& units, Camera* camera,
          int modeRank) {
    if (!o->ActiveInHierarchy() || o->PendingDestroy()) return;
    Canvas* canvas = o->GetComponent<Canvas>();
    if (canvas && !unitRoot) {
        if (!canvas->Enabled()) return;
        if (canvas->OverrideSorting()) {
            Unit u;
            u.section.canvas = canvas;
            u.section.camera = camera;
            // The rank comes from the root, so a nested order of 100 inside a camera canvas still
            // sorts below an overlay canvas of order 0.
            u.modeRank = modeRank;
            u.order = canvas->SortingOrder();
            u.key = HierarchyKey(o);
            units.push_back(std::move(u));
            Walk(o, ctx, units.size() - 1, true, units, camera, modeRank);
            return;
        }
    }
    // A canvas without a raycaster keeps the flag inherited from above.
    if (canvas)
        if (auto* r = o->GetComponent<GraphicRaycaster>()) ctx.raycasterOn = r->Enabled();
    Combine(o, ctx);
    ctx.object = o;
    units[unit].section.nodes.push_back(ctx);
    for (auto& child : o->Children()) Walk(child.get(), ctx, unit, false, units, camera, modeRank);
}

}  // namespace

std::vector<Section> CollectSections() {
    std::vector<Unit> units;
    for (Canvas* root : Canvas::AllEnabled()) {
        if (!root->IsRootCanvas() || !root->gameObject()) continue;
        SceneObject* o = root->gameObject();
        Unit u;
        u.section.canvas = root;
        u.section.camera = root->EventCamera();
        // A camera canvas without a camera draws like an overlay.
        u.modeRank = root->GetRenderMode() == RenderMode::ScreenSpaceOverlay ||
                             (root->GetRenderMode() == RenderMode::ScreenSpaceCamera && !root->WorldCamera())
                         ? 1
                         : 0;
        u.order = root->SortingOrder();
        u.key = HierarchyKey(o);
        // World canvases cannot be reached without a camera to look through.
        if (root->GetRenderMode() == RenderMode::WorldSpace && !u.section.camera) continue;
        units.push_back(std::move(u));
        Node ctx;
        Walk(o, ctx, units.size() - 1, true, units, units.back().section.camera, units.back().modeRank);
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        if (a.modeRank != b.modeRank) return a.modeRank < b.modeRank;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Section> out;
    out.reserve(units.size());
    for (auto& u : units) out.push_back(std::move(u.section));
    return out;
}

void RefreshCanvases() {
    // Each rect follows its parent as soon as either changes; only the screen and the cameras
    // change behind the canvases' backs.
    for (Canvas* c : Canvas::AllEnabled())
        if (c->IsRootCanvas())
            if (auto* rt = c->GetRectTransform()) rt->Refresh();
}

}  // namespace Engine::UIModule

namespace Engine::Detail {
namespace {

// Layout rebuilds come after the end-of-frame routines and watches that change texts.
constexpr int kEndOfFramePriority = 100;

// Sizes both arrays below. A new UIPiece needs its maker at the same index in kMakers, since a
// missing entry would be a null pointer that the UIPart constructor calls.
constexpr int kPieces = static_cast<int>(UIPiece::Count);

using Maker = std::unique_ptr<ContextPart> (*)();
// In UIPiece order.
constexpr Maker kMakers[kPieces] = {MakeInputPiece, MakeCanvasPiece, MakeLayoutPiece, MakeEventPiece};

struct UIPart final : ContextPart {
    UIPart() {
        for (int i = 0; i < kPieces; ++i) pieces[i] = kMakers[i]();
        // The refresh sits between the two input steps so that pointers are processed against
        // rectangles matching the current screen and cameras.
        inputHook = PlayerLoop::AddHook(LoopPhase::Input, [] {
            Input::ApplyFrame();
            UIModule::RefreshCanvases();
            PointerInput::ProcessFrame();
        });
        endOfFrameHook = PlayerLoop::AddHook(
            LoopPhase::EndOfFrame,
            [] {
                // The marks are cleared last, so those set on enabled canvases during the rebuild
                // or the refresh go too.
                LayoutRebuilder::RebuildDirty();
                UIModule::RefreshCanvases();
                for (Canvas* c : Canvas::AllEnabled()) c->ClearRebuildMark();
            },
            kEndOfFramePriority);
    }
    ~UIPart() override {
        // A hook that ran after this point would reach pieces already destroyed.
        PlayerLoop::RemoveHook(endOfFrameHook);
        PlayerLoop::RemoveHook(inputHook);
        for (int i = kPieces - 1; i >= 0; --i) pieces[i].reset();
    }
    void Stop() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i]->Stop();
    }
    std::unique_ptr<ContextPart> pieces[kPieces];
    int inputHook = 0;
    int endOfFrameHook = 0;
};

}  // namespace

// The cast relies on the UI slot holding what MakeUIPart returned; the piece stays owned by the
// part.
ContextPart* UIPieceOrNull(UIPiece piece) {
    auto* part = static_cast<UIPart*>(PartOrNull(ContextSlot::UI));
    return part ? part->pieces[static_cast<int>(piece)].get() : nullptr;
}

std::unique_ptr<ContextPart> MakeUIPart() { return std::make_unique<UIPart>(); }

}  // namespace Engine::Detail
