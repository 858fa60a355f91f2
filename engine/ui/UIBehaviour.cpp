#include "engine/ui/UIBehaviour.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

UIBehaviour::UIBehaviour() = default;
UIBehaviour::UIBehaviour(const UIBehaviour& other) : Component(other) {}

RectTransform* UIBehaviour::GetRectTransform() const {
    auto* o = gameObject();
    Transform* t = o ? o->transform() : nullptr;
    if (!t) return nullptr;
    // The layout asks this for every child it places: cast once per transform.
    if (t->GetInstanceID() != rectKey_) {
        rect_ = Detail::AsRectTransform(t);
        rectKey_ = t->GetInstanceID();
    }
    return rect_;
}

Canvas* UIBehaviour::GetCanvas() const {
    for (auto* o = gameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void UIBehaviour::RequestDestroy() {
    bool first = !PendingDestroy();
    Component::RequestDestroy();
    if (first) Detail::LayoutComponentDestroyRequested(this);
}

void UIBehaviour::Awake() {
    // A plain transform has no rectangle: the element can be neither hit nor laid out.
    if (!GetRectTransform())
        Log::Warning("[UI] \"" + gameObject()->Path() + "\" has no RectTransform; make UI objects with CreateUIObject");
}

}  // namespace Engine
