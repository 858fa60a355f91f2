/*
 * Routes pointer and keyboard input to UI objects. ProcessFrame turns touches or the mouse into
 * Press, Drag and Release; these raycast for the topmost graphic, walk up its parents to the
 * nearest object with the wanted handler, and call it through Execute. Between calls, each pointer
 * that is down keeps its state in a map by id, from Press until Release takes it out. ClickPath
 * and DragPath send a scripted player through the same calls after CanClick has agreed. Handlers
 * may destroy objects or change the selection at each step, so objects are held in Refs and read
 * again after handlers run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/base/Application.h"
#include "engine/base/Assert.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPart.h"

namespace Engine {
namespace {

// The mouse is its own pointer; injected pointers and touches use their ids.
constexpr int kMousePointer = -1;

// What a pointer carries from press to release. The press and drag targets are fixed at the press
// or dropped later, not looked up again on each move; last is the previous position, from which
// the next Delta is taken.
struct PointerState {
    PointerEventData data;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    Vector2 last;
};

// The dispatchers, the selection and the pointers that are down.
struct EventState final : ContextPart {
    // In Awake order, which decides the dispatcher Current returns when several are enabled.
    std::vector<Ref<EventSystem>> systems;
    Ref<SceneObject> selected;
    std::map<int, PointerState> pointers;
    Vector2 lastMouse;
};

EventState& E() { return Detail::UIPieceOf<EventState>(Detail::UIPiece::Events); }

// Components of obj implementing H that may receive events now.
template <class H>
std::vector<H*> Handlers(SceneObject* obj) {
    std::vector<H*> out;
    if (!obj) return out;
    // The handler interfaces are separate from Component, so each component is cross-cast to H and
    // its enabled state is asked of the component.
    for (auto& c : obj->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}

// The nearest object at or above start with a handler of kind H.
template <class H>
SceneObject* HandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        if (!Handlers<H>(o).empty()) return o;
    return nullptr;
}

// Calls fn on each handler of kind H on obj itself, not on its parents. The result tells whether
// there were handlers at the start, even if an earlier one stopped the rest from running.
template <class H, class Fn>
bool Execute(SceneObject* obj, Fn fn) {
    auto handlers = Handlers<H>(obj);
    Ref<SceneObject> alive(obj);
    for (H* h : handlers) {
        // A handler may destroy the object or turn off its siblings.
        if (!alive) break;
        if (auto* c = dynamic_cast<Component*>(h); !c || !c->IsActiveAndEnabled()) continue;
        try {
            fn(*h);
        } catch (...) {
            // An exception ends only the handler that threw it; the loop goes on, and the caller
            // can still finish its pointer bookkeeping.
            LogCallbackException("UI pointer handler");
        }
    }
    return !handlers.empty();
}

Camera* CameraOf(const SceneObject* obj) {
    Canvas* canvas = obj ? obj->GetComponentInParent<Canvas>() : nullptr;
    return canvas ? canvas->EventCamera() : nullptr;
}

// The far edges are outside: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Application::ScreenWidth()) &&
           p.y < static_cast<float>(Application::ScreenHeight());
}

std::string PathOf(const SceneObject* o) { return o ? "\"" + o->Path() + "\"" : std::string("(none)"); }

// Pointer-up (and end-drag) to the pressed pointer's objects; a click only when allowed and the
// release is over the pressed object.
void Finish(PointerState p, Vector2 screen, bool allowClick);

// Records why a check failed, if the caller wants to know, and returns false so that a check can
// refuse in one statement.
bool Refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

}  // namespace

// ---- EventSystem ----

EventSystem::EventSystem() = default;

void EventSystem::Awake() { E().systems.push_back(Ref<EventSystem>(this)); }

void EventSystem::OnDestroy() {
    auto& s = E().systems;
    // Drops this dispatcher and, in the same pass, entries whose object is gone.
    s.erase(std::remove_if(s.begin(), s.end(), [&](const Ref<EventSystem>& x) { return x.Raw() == this || !x; }),
            s.end());
}

EventSystem* EventSystem::Current() {
    for (auto& s : E().systems)
        if (s && s->IsActiveAndEnabled()) return s.Get();
    return nullptr;
}

bool EventSystem::PointerEventsAllowed() {
    auto& s = E().systems;
    // Dead entries must go first: an empty list lets events pass, while a list of only dead ones
    // would block them.
    s.erase(std::remove_if(s.begin(), s.end(), [](const Ref<EventSystem>& x) { return !x; }), s.end());
    return s.empty() || Current() != nullptr;
}

SceneObject* EventSystem::CurrentSelectedGameObject() { return E().selected.Get(); }

void EventSystem::SetSelectedGameObject(SceneObject* obj) {
    ENGINE_ASSERT_MAIN_THREAD("EventSystem::SetSelectedGameObject");
    auto& e = E();
    SceneObject* old = e.selected.Get();
    if (old == obj) return;
    // Stored before handlers run, so a deselect handler that asks for the selection already sees
    // the new object.
    e.selected = obj;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else; obj is then no longer current and gets
    // no select event.
    if (obj && e.selected.Get() == obj) Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

// ---- Raycasts ----

std::vector<Graphic*> PointerInput::RaycastAll(Vector2 screen) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::RaycastAll");
    std::vector<Graphic*> hits;
    for (auto& section : UIModule::CollectSections()) {
        for (auto& node : section.nodes) {
            if (!node.blocksRaycasts || !node.raycasterOn) continue;
            for (auto* g : node.object->GetComponents<Graphic>()) {
                if (!g->Enabled() || !g->RaycastTarget()) continue;
                if (RectTransformUtility::RectangleContainsScreenPoint(g->GetRectTransform(), screen, section.camera))
                    hits.push_back(g);
            }
        }
    }
    // Hits were gathered in draw order, so reversing puts the last drawn, topmost graphic first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* PointerInput::Raycast(Vector2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

// ---- Pointer events ----

bool PointerInput::Press(Vector2 screen, int pointerId) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::Press");
    auto& e = E();
    // A second press of a pointer already down lets the first go without a click.
    if (auto it = e.pointers.find(pointerId); it != e.pointers.end()) {
        PointerState old = std::move(it->second);
        // Taken out of the map before Finish, so that handlers see the pointer as up. Passing its
        // own last position makes the final Delta zero.
        e.pointers.erase(it);
        Vector2 last = old.last;
        if (EventSystem::PointerEventsAllowed()) Finish(std::move(old), last, false);
    }
    // Asked again because the handlers run by Finish may have switched the dispatchers off.
    if (!EventSystem::PointerEventsAllowed()) return false;
    Graphic* hit = Raycast(screen);
    SceneObject* hitObj = hit ? hit->gameObject() : nullptr;

    PointerState p;
    p.data.PointerId = pointerId;
    p.data.Position = screen;
    p.data.PressPosition = screen;
    p.data.PointerCurrentRaycast = hitObj;
    p.data.PressEventCamera = CameraOf(hitObj);
    p.data.EligibleForClick = true;
    p.last = screen;
    // Clearing the selection below runs deselect handlers, which may destroy the object hit; the
    // raw pointer is read back from this Ref afterwards.
    Ref<SceneObject> hitRef(hitObj);

    // A press on anything that cannot take the selection clears it.
    if (HandlerObject<ISelectHandler>(hitObj) != EventSystem::CurrentSelectedGameObject())
        EventSystem::SetSelectedGameObject(nullptr);
    hitObj = hitRef.Get();

    SceneObject* pressed = HandlerObject<IPointerDownHandler>(hitObj);
    Ref<SceneObject> pressedRef(pressed);
    p.data.PointerPress = pressed;
    // The drag target is chosen once, here, so later moves go to it even when the pointer has left
    // its rectangle.
    p.drag = HandlerObject<IDragHandler>(hitObj);
    p.data.PointerDrag = p.drag;
    if (pressed) Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // Without a down handler, the click handler takes the press.
    if (!pressed) pressedRef = HandlerObject<IPointerClickHandler>(hitRef.Get());
    // Null if the down handlers destroyed the pressed object; Finish then sends neither pointer-up
    // nor click.
    p.press = pressedRef;
    p.data.PointerPress = pressedRef;
    // Stored even when nothing was hit, so IsPressed is true after a press on empty space. Since
    // it comes last, a down handler asking IsPressed for this pointer still gets false.
    e.pointers[pointerId] = p;
    return hitRef.Get() != nullptr;
}

void PointerInput::Drag(Vector2 screen, int pointerId) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::Drag");
    auto& e = E();
    auto it = e.pointers.find(pointerId);
    if (it == e.pointers.end() || !EventSystem::PointerEventsAllowed()) return;
    PointerState& p = it->second;
    p.data.Delta = screen - p.last;
    p.data.Position = screen;
    p.last = screen;
    // The position is already updated, but a pointer that has not moved raises no event and cannot
    // begin a drag.
    if (p.data.Delta == Vector2::Zero()) return;
    Graphic* hit = Raycast(screen);
    p.data.PointerCurrentRaycast = hit ? hit->gameObject() : nullptr;
    SceneObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.data.Dragging) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // Any nonzero move starts the drag, with no minimum distance. Finish sends end-drag only
        // when this is set, so a press without movement gets neither begin nor end.
        p.data.Dragging = true;
    }
    // A drag taken by another object (a list scrolled from a button) ends the press.
    if (p.press.Get() != drag) {
        if (SceneObject* press = p.press.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        p.press = nullptr;
        p.data.PointerPress = nullptr;
        p.data.EligibleForClick = false;
    }
    // Begin-drag or pointer-up handlers may have destroyed the drag target since it was read
    // above.
    if ((drag = p.drag.Get()))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void PointerInput::Release(Vector2 screen, int pointerId) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::Release");
    auto& e = E();
    auto it = e.pointers.find(pointerId);
    if (it == e.pointers.end()) return;
    PointerState p = std::move(it->second);
    // Removed before the gate is checked: a release while events are off still forgets the
    // pointer, but tells no handler.
    e.pointers.erase(it);
    if (!EventSystem::PointerEventsAllowed()) return;
    Finish(std::move(p), screen, true);
}

namespace {
// Sends pointer-up, then click, then end-drag. It works on its own copy of the state, which
// callers have already taken out of the map.
void Finish(PointerState p, Vector2 screen, bool allowClick) {
    p.data.Delta = screen - p.last;
    p.data.Position = screen;
    Graphic* hit = PointerInput::Raycast(screen);
    SceneObject* hitObj = hit ? hit->gameObject() : nullptr;
    p.data.PointerCurrentRaycast = hitObj;
    // Found before pointer-up handlers can move or hide things. Press and release may hit
    // different children of a button, since both resolve to the nearest handler above them.
    Ref<SceneObject> clickTarget(HandlerObject<IPointerClickHandler>(hitObj));
    if (SceneObject* press = p.press.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // Both Refs may be null and so compare equal; the last test rules that out. If a child
        // took the press with a down handler and only its parent handles clicks, the two differ
        // and no click is sent.
        if (allowClick && p.data.EligibleForClick && clickTarget.Get() == p.press.Get() && p.press) {
            p.data.ClickCount = 1;
            Execute<IPointerClickHandler>(p.press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    if (SceneObject* drag = p.drag.Get(); drag && p.data.Dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}
}  // namespace

void PointerInput::Click(Vector2 screen, int pointerId) {
    Press(screen, pointerId);
    Release(screen, pointerId);
}

bool PointerInput::IsPressed(int pointerId) { return E().pointers.count(pointerId) > 0; }

SceneObject* PointerInput::PressedObject(int pointerId) {
    auto& e = E();
    auto it = e.pointers.find(pointerId);
    return it == e.pointers.end() ? nullptr : it->second.press.Get();
}

// ---- Playing as a player ----

std::optional<Vector2> PointerInput::ScreenPointOf(const RectTransform* rect) {
    if (!rect || !rect->gameObject()) return std::nullopt;
    Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    if (!canvas) return std::nullopt;
    Camera* cam = canvas->EventCamera();
    // A world-space canvas has no screen position without a camera to project it.
    if (canvas->EffectiveRenderMode() == RenderMode::WorldSpace && !cam) return std::nullopt;
    Vector3 world = rect->WorldCenter();
    // A point behind the camera still projects to screen coordinates, so the depth sign has to be
    // checked separately.
    if (cam && cam->WorldToScreenPoint(world).z < 0) return std::nullopt;
    return RectTransformUtility::WorldToScreenPoint(cam, world);
}

SceneObject* PointerInput::FindByPath(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::FindByPath");
    SceneObject* found = nullptr;
    // The last segment, "Button" for "Canvas/Panel/Button", or the whole path without a slash.
    // Comparing names first means the full path is built only for objects that could match.
    std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    Find::Walk([&](SceneObject& o) {
        if (o.Name() != last || o.PendingDestroy()) return false;
        if (o.Path() != path) return false;
        found = &o;
        return true;
    });
    return found;
}

bool PointerInput::CanClick(const SceneObject* obj, std::string* reason) {
    ENGINE_ASSERT_MAIN_THREAD("PointerInput::CanClick");
    if (!obj || obj->IsDestroyed()) return Refuse(reason, "there is no such object");
    std::string path = PathOf(obj);
    if (!obj->ActiveInHierarchy()) return Refuse(reason, path + " is inactive");
    if (!EventSystem::PointerEventsAllowed()) return Refuse(reason, "pointer input is off: every event system is disabled");
    auto* rt = dynamic_cast<RectTransform*>(obj->transform());
    if (!rt) return Refuse(reason, path + " has no RectTransform");
    const UIModule::Node* node = nullptr;
    // Kept in a local because node points into it until the last check that uses it.
    auto sections = UIModule::CollectSections();
    for (auto& s : sections)
        for (auto& n : s.nodes)
            if (n.object == obj) node = &n;
    if (!node) return Refuse(reason, path + " is hidden: no enabled canvas shows it");
    // RaycastAll does not test alpha, so this refuses an object that a bare Press might still
    // reach.
    if (node->alpha <= 0) return Refuse(reason, path + " is hidden: its canvas group is transparent");
    if (!node->raycasterOn) return Refuse(reason, path + " is on a canvas without an enabled raycaster");
    if (!node->blocksRaycasts) return Refuse(reason, path + " does not catch touches: its canvas group lets them through");
    auto point = ScreenPointOf(rt);
    if (!point) return Refuse(reason, path + " is hidden: behind the camera");
    if (!OnScreen(*point)) return Refuse(reason, path + " is off screen");
    Graphic* top = Raycast(*point);
    if (!top) return Refuse(reason, path + " does not catch touches: nothing at its centre is a raycast target");
    SceneObject* topObj = top->gameObject();
    // A child on top, such as a button's label, is accepted because the press climbs from it to
    // its parents.
    if (topObj != obj && !topObj->IsDescendantOf(obj)) return Refuse(reason, path + " is covered by " + PathOf(topObj));
    if (auto* s = obj->GetComponent<Selectable>(); s && !s->IsEffectivelyInteractable())
        return Refuse(reason, path + " is not interactable");
    return true;
}

bool PointerInput::ClickObject(SceneObject* obj, std::string* reason) {
    if (!CanClick(obj, reason)) return false;
    // CanClick has established that the transform is a RectTransform and that the point exists, so
    // neither needs checking again.
    Vector2 p = *ScreenPointOf(dynamic_cast<RectTransform*>(obj->transform()));
    // Uses the default pointer 0, not the mouse's id; if pointer 0 is already down, Press lets it
    // go first. The result is true even when no handler took the click.
    Click(p);
    return true;
}

bool PointerInput::ClickPath(const std::string& path, std::string* reason) {
    SceneObject* obj = FindByPath(path);
    if (!obj) return Refuse(reason, "no object at \"" + path + "\"");
    return ClickObject(obj, reason);
}

bool PointerInput::DragPath(const std::string& path, Vector2 delta, int steps, std::string* reason) {
    SceneObject* obj = FindByPath(path);
    if (!obj) return Refuse(reason, "no object at \"" + path + "\"");
    if (!CanClick(obj, reason)) return false;
    Vector2 start = *ScreenPointOf(dynamic_cast<RectTransform*>(obj->transform()));
    steps = std::max(1, steps);
    Press(start);
    // Each point is measured from start, so rounding does not add up: a delta of 100 in 4 steps
    // visits 25, 50, 75 and 100. A zero delta raises no drag and ends as a plain click.
    for (int i = 1; i <= steps; ++i) Drag(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    Release(start + delta);
    return true;
}

// ---- The frame's input ----

void PointerInput::ProcessFrame() {
    auto& e = E();
    const auto& touches = Input::Touches();
    // With any touch present the mouse is not read at all in that frame.
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            switch (t.Phase) {
                case TouchPhase::Began: Press(t.Position, t.FingerId); break;
                case TouchPhase::Moved: Drag(t.Position, t.FingerId); break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled: Release(t.Position, t.FingerId); break;
                case TouchPhase::Stationary: break;
            }
        }
    } else {
        Vector3 m = Input::MousePosition();
        Vector2 mouse{m.x, m.y};
        // On the frame of the press no drag is sent, even if the mouse also moved.
        if (Input::GetMouseButtonDown(0))
            Press(mouse, kMousePointer);
        else if (Input::GetMouseButton(0) && !(mouse == e.lastMouse))
            Drag(mouse, kMousePointer);
        // Not part of the chain above, so a button pressed and released within one frame still
        // gives a full click.
        if (Input::GetMouseButtonUp(0)) Release(mouse, kMousePointer);
        e.lastMouse = mouse;
    }
    // Read after the pointers, so text typed in the same frame as a click goes to the object
    // selected by then.
    const std::string& typed = Input::InputString();
    if (!typed.empty())
        if (SceneObject* sel = EventSystem::CurrentSelectedGameObject())
            for (auto* field : sel->GetComponents<InputField>()) field->ProcessTyped(typed);
}

namespace Detail {
// EventState is visible only in this file, so code elsewhere creates it through this function.
std::unique_ptr<ContextPart> MakeEventPiece() { return std::make_unique<EventState>(); }
}  // namespace Detail

}  // namespace Engine
