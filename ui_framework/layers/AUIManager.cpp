#include "ui_framework/layers/AUIManager.h"

#include "engine/core/SceneObject.h"

namespace Halcyra::UI {

Engine::Ref<Engine::Canvas> AUIManagerBase::uiCanvas_;

void AUIManagerBase::Awake() {
    UIBehaviour::Awake();
    uiCanvas_ = GetComponent<Engine::Canvas>();
    InputRaycaster = GetComponent<Engine::GraphicRaycaster>();
}

}  // namespace Halcyra::UI
