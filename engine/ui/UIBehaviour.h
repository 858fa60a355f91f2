#pragma once
// Base of the UI components: reaches the object's rect transform and canvas.
#include <cstdint>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

class UIBehaviour : public Component {
public:
    UIBehaviour();
    UIBehaviour(const UIBehaviour& other);

    // Null when the object has a plain transform (make UI objects with CreateUIObject).
    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above the object; null outside any canvas.
    Canvas* GetCanvas() const;
    // Enabled and on an object active in hierarchy.
    bool IsActive() const { return IsActiveAndEnabled(); }

protected:
    void Awake() override;
    // A layout component stops counting for the layout as soon as Destroy is called on it.
    void RequestDestroy() override;

private:
    // GetRectTransform's answer for the transform with this instance id (ids are never reused).
    mutable int32_t rectKey_ = 0;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace Engine
