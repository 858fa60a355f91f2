#pragma once
// Base of the UI components: reaches the object's rect transform and canvas.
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
};

}  // namespace Engine
