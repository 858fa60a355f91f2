#pragma once
// Pointer events and the handler interfaces UI components implement to receive them. A handler
// gets an event when its object is the nearest one, at or above the element hit, that carries
// an enabled, active handler of that kind.
#include "engine/core/Camera.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Engine {

struct PointerEventData {
    // 0 for the mouse and injected pointers; touches use their finger id.
    int PointerId = 0;
    // Screen pixels from the bottom left.
    Vector2 Position;
    // Movement since the previous event of this pointer, in pixels.
    Vector2 Delta;
    Vector2 PressPosition;
    // The element hit (a graphic's object) when the event was made; may be null.
    Ref<SceneObject> PointerCurrentRaycast;
    // The object that received the press, if any.
    Ref<SceneObject> PointerPress;
    // The object that receives drag events, if any.
    Ref<SceneObject> PointerDrag;
    // The camera of the canvas hit (null for overlay canvases).
    Ref<Camera> PressEventCamera;
    bool Dragging = false;
    bool EligibleForClick = false;
    int ClickCount = 0;
};

// Each interface's method runs on the main thread from the input point of a frame or from a
// pointer injection call; an exception escaping it is logged and the event goes on.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Sent to the pressed object when the release happens over it and no drag took the press away.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Sent once at the first movement of a press that a drag handler took.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Sent at every movement while dragging; data.Delta is the movement in pixels.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

// Sent at the release that ends a drag.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Sent when the event system's selected object becomes, or stops being, this object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine
