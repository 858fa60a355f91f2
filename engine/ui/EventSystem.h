#pragma once
// Pointer input for the UI.
//  - EventSystem: an input dispatcher component; with every dispatcher disabled (or inactive)
//    no pointer event reaches the UI. With none in the scenes, pointer events pass.
//    It also keeps the selected object (the input field that takes keyboard text).
//  - PointerInput: raycasts in draw order and the press, drag, release and click of a pointer
//    at a screen point; the frame's mouse and touches go through it at the input point.
//    ClickPath clicks a widget by its object path the way a player would.
// Main thread only. Pointers, selection and dispatchers belong to the engine context.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

class Graphic;
class RectTransform;
class SceneObject;

class EventSystem : public Component {
public:
    EventSystem();
    EventSystem(const EventSystem&) = default;

    // The first enabled dispatcher active in hierarchy; null when none.
    static EventSystem* Current();
    // True when no dispatcher exists, or at least one is enabled and active in hierarchy.
    static bool PointerEventsAllowed();

    // The selected object (null when none). Selecting another object first deselects the old one
    // (its deselect handlers run), then runs the new one's select handlers.
    static SceneObject* CurrentSelectedGameObject();
    static void SetSelectedGameObject(SceneObject* obj);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class PointerInput {
public:
    // The raycast-target graphics under a screen point, topmost first: graphics of enabled
    // canvases with an enabled raycaster, active and enabled, not under a group that does not
    // block raycasts. Draw order: overlay canvases above camera and world ones, then sorting
    // order, then hierarchy order, the last drawn on top.
    static std::vector<Graphic*> RaycastAll(Vector2 screen);
    // The topmost one, or null.
    static Graphic* Raycast(Vector2 screen);

    // A pointer goes down at a screen point: the element hit gets pointer-down (nearest handler
    // at or above it), selection moves to it (or is cleared). False when nothing was hit or
    // pointer events are gated off. A press of a pointer already down lets it go first, without
    // a click.
    static bool Press(Vector2 screen, int pointerId = 0);
    // The pressed pointer moves to a screen point: begin-drag at the first move, then drag with
    // the pixel delta, to the nearest drag handler at or above the element pressed. A drag
    // handler other than the pressed object takes the press away (pointer-up, no click).
    static void Drag(Vector2 screen, int pointerId = 0);
    // The pointer goes up: pointer-up to the pressed object; click to it when the release is over
    // it; end-drag when dragging. Nothing when the pointer is not down.
    static void Release(Vector2 screen, int pointerId = 0);
    // Press and release at the same point.
    static void Click(Vector2 screen, int pointerId = 0);

    // Whether that pointer is down (pressed and not yet released).
    static bool IsPressed(int pointerId = 0);
    // The object that took the press (null when none or released).
    static SceneObject* PressedObject(int pointerId = 0);

    // Where a player taps the element: the centre of its rectangle on screen, through its
    // canvas's camera; none outside a canvas or when the centre is behind the camera.
    static std::optional<Vector2> ScreenPointOf(const RectTransform* rect);
    // The first object whose path from its scene root ("Canvas/Panel/Button") equals path,
    // searching the loaded scenes in the engine order; inactive objects included.
    static SceneObject* FindByPath(const std::string& path);

    // Checks that a player could click obj: active, shown on an enabled canvas with an enabled
    // raycaster, not transparent, on screen, topmost at its centre (or covered by one of its own
    // children), and effectively interactable when it is a selectable; pointer events not gated
    // off. False with the reason otherwise.
    static bool CanClick(const SceneObject* obj, std::string* reason = nullptr);
    // CanClick, then a press and release at the widget's centre. False (and no event) with the
    // reason when refused.
    static bool ClickObject(SceneObject* obj, std::string* reason = nullptr);
    static bool ClickPath(const std::string& path, std::string* reason = nullptr);
    // Presses the widget's centre, drags by delta in `steps` equal moves, releases there.
    // Refused, with the reason, for the same reasons as a click.
    static bool DragPath(const std::string& path, Vector2 delta, int steps = 1, std::string* reason = nullptr);

    // Engine-internal: the frame's mouse, touches and typed text, at the input point.
    static void ProcessFrame();
};

}  // namespace Engine
