#pragma once
// The UI's data components and the editor-side wrappers that fill two of them.
//  - DataUISetup: how the scene's manager and screens are built
//  - DataUIManager: the running manager and its popups layer
//  - DataBarsCanvas: the canvas the bars panels place themselves on
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/DataComponent.h"
#include "ui_framework/layers/AUIManager.h"
#include "ui_framework/layers/PopupsLayer.h"
#include "ui_framework/layers/UISetup.h"

namespace Boltwick::UI {

class DataUISetup : public Components::DataComponent<DataUISetup> {
public:
    std::shared_ptr<Halcyra::UI::UISetup> Value;
};

class DataUIManager : public Components::DataComponent<DataUIManager> {
public:
    Engine::Ref<Halcyra::UI::IUIManager<uint16_t>> Value;
    Engine::Ref<Halcyra::UI::PopupsLayer> PopupsLayer;
};

class DataBarsCanvas : public Components::DataComponent<DataBarsCanvas> {
public:
    // Editor-set, optional: the bars canvas goes under it instead of the UI canvas.
    Engine::Ref<Engine::Canvas> ParentCanvas;
    // Made when the bars-canvas system is registered.
    Engine::Ref<Engine::Canvas> Value;
};

namespace Wrappers {

class DataUISetupWrapper : public Framework::Components::ComponentWrapper<DataUISetup> {};
class DataBarsCanvasWrapper : public Framework::Components::ComponentWrapper<DataBarsCanvas> {};

}  // namespace Wrappers

}  // namespace Boltwick::UI
