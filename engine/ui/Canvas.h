#pragma once
// Canvases, their input raycasters and canvas groups.
//  - Canvas: render mode, sorting order, the camera that maps screen points onto it; a root
//    screen-space canvas covers the screen (its rectangle is driven by the screen size)
//  - GraphicRaycaster: lets pointer events hit the graphics of its canvas (enabled flag)
//  - CanvasGroup: alpha, interactable and blocks-raycasts for a subtree, combined down the tree
#include <cstdint>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class RectTransform;
class SceneObject;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
public:
    Canvas();
    Canvas(const Canvas&) = default;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Higher draws later, on top. Assigning it, even the same value, marks the canvas for rebuild.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // A nested canvas sorts by its own order only when it overrides sorting.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // The camera of a screen-space camera canvas and the event camera of a world canvas; may be null.
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    // Distance in front of the camera at which a screen-space camera canvas is placed.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // Headless canvases are never scaled.
    float ScaleFactor() const { return 1.0f; }

    // No canvas on any ancestor.
    bool IsRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* RootCanvas() const;
    // The order used for drawing: own when root or overriding, else the root's.
    int EffectiveSortingOrder() const;
    // The render mode that applies (nested canvases follow their root).
    RenderMode EffectiveRenderMode() const;
    // The camera screen points go through to reach this canvas: null for overlay canvases and
    // for camera canvases without a camera; a world canvas uses its camera, else the main camera.
    Camera* EventCamera() const;
    // Null when the canvas sits on a plain transform (it then covers nothing).
    RectTransform* GetRectTransform() const;

    // Screen point to a point in rect's local units through this canvas's event camera, and back.
    bool ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screen, Vector2& local) const;
    Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 local) const;

    // Set by SetSortingOrder, cleared at the end of each frame.
    bool IsMarkedForRebuild() const { return markedForRebuild_; }
    int RebuildRequests() const { return rebuildRequests_; }

    // Engine-internal: a root screen-space canvas takes the screen's size and place.
    void DriveRootRect();
    void ClearRebuildMark() { markedForRebuild_ = false; }
    // Canvases enabled and active in hierarchy, in no particular order.
    static std::vector<Canvas*> AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RequestDestroy() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool markedForRebuild_ = false;
    int rebuildRequests_ = 0;
    bool driving_ = false;
    // What the last drive left the rect at, so a drive that would write nothing is skipped.
    int32_t drivenRect_ = 0;
    uint32_t drivenVersion_ = 0;
    int drivenWidth_ = -1;
    int drivenHeight_ = -1;
    // A canvas made, copied or destroyed changes which rect of a chain follows the screen.
    struct LifeMark {
        LifeMark();
        LifeMark(const LifeMark&);
        LifeMark& operator=(const LifeMark&) = default;
        ~LifeMark();
    } lifeMark_;
};

// Lets pointer events reach the graphics of the canvas it sits on (and of nested canvases that
// carry no raycaster of their own). Only its enabled flag matters.
class GraphicRaycaster : public Component {
public:
    GraphicRaycaster();
    GraphicRaycaster(const GraphicRaycaster&) = default;
};

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    // Groups above this one stop counting for its subtree.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The enabled groups on obj and its ancestors, combined (alphas multiply; a false flag
    // wins) up to and including the first group that ignores its parents.
    static float EffectiveAlpha(const SceneObject* obj);
    static bool AllowsInteraction(const SceneObject* obj);
    static bool AllowsRaycasts(const SceneObject* obj);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
