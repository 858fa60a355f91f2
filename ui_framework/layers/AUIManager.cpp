/*
 * Keeps the newest manager's canvas per engine context, written in Awake and read by UICanvas.
 */
#include "ui_framework/layers/AUIManager.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/SceneObject.h"

namespace Halcyra::UI {

namespace {
struct NewestManagerCanvas {
    Engine::Ref<Engine::Canvas> canvas;
};
}  // namespace

Engine::Canvas* AUIManagerBase::UICanvas() {
    return Engine::ContextLocal<NewestManagerCanvas>().canvas.Get();
}

void AUIManagerBase::Awake() {
    UIBehaviour::Awake();
    // Each waking manager overwrites the last one's canvas; a derived Awake must call this one or
    // both references stay unset.
    Engine::ContextLocal<NewestManagerCanvas>().canvas = GetComponent<Engine::Canvas>();
    InputRaycaster = GetComponent<Engine::GraphicRaycaster>();
}

}  // namespace Halcyra::UI
