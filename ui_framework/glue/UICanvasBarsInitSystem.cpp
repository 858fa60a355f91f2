/*
 * Builds the bars canvas once its data component and a parent canvas are found, then publishes it
 * in DataBarsCanvas for the panels to use.
 */
#include "ui_framework/glue/UICanvasBarsInitSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Core.h"
#include "ui_framework/extensions/RectTransformExtensions.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/AUIManager.h"

namespace Boltwick::UI {

using Halcyra::Extensions::RectTransformExtensions;

void UICanvasBarsInitSystem::OnAwake() {
    auto* data = Halcyra::Core::Get<DataBarsCanvas>();
    if (data == nullptr) return;
    Engine::Canvas* parent = data->ParentCanvas.Get();
    // The fallback is the canvas of the manager that woke last, so without a ParentCanvas a
    // manager must have woken before this system.
    if (parent == nullptr) parent = Halcyra::UI::AUIManagerBase::UICanvas();
    if (parent == nullptr) return;
    Engine::RectTransform* rect = Engine::CreateUIObject("BarsCanvas", parent->transform());
    // First child: drawn behind the other screens.
    rect->SetAsFirstSibling();
    auto* canvas = rect->gameObject()->AddComponent<Engine::Canvas>();
    // A nested canvas needs its own raycaster for its elements to receive pointer input.
    rect->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    data->Value = canvas;
    RectTransformExtensions::Stretch(rect);
}

}  // namespace Boltwick::UI
