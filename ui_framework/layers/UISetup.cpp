/*
 * Turns template names into a working tree of screens. Setup copies the manager first because each
 * screen copied after it is handed to UIManager::Register, which chooses the layer.
 * BuildManagerTemplate prepares what that step relies on: the layer objects and the handles that
 * join them.
 */
#include "ui_framework/layers/UISetup.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui_framework/extensions/RectTransformExtensions.h"
#include "ui_framework/layers/UIManager.h"

namespace Halcyra::UI {

using Extensions::RectTransformExtensions;

UIManager* UISetup::Setup(bool isDebugMode) const {
    (void)isDebugMode;
    Engine::SceneObject* managerTemplate = Engine::Templates::Get(uiManagerTemplate);
    if (managerTemplate == nullptr) {
        Engine::Log::Error("[UISetup] no manager template \"" + uiManagerTemplate + "\"");
        return nullptr;
    }
    auto copy = Engine::Instantiate(managerTemplate);
    UIManager* manager = copy ? copy->GetComponentInChildren<UIManager>(true) : nullptr;
    if (manager == nullptr) {
        Engine::Log::Error("[UISetup] the manager template \"" + uiManagerTemplate + "\" has no UIManager");
        return nullptr;
    }
    for (const auto& name : screens) {
        Engine::SceneObject* screenTemplate = Engine::Templates::Get(name);
        if (screenTemplate == nullptr) continue;  // Templates::Get logged it
        auto screenObject = Engine::Instantiate(screenTemplate);
        auto* screen = screenObject ? screenObject->GetComponent<IScreen<uint16_t>>() : nullptr;
        if (screen == nullptr) {
            Engine::Log::Error("[UISetup] the screen template \"" + name + "\" has no screen");
            continue;
        }
        // The id comes from the copied screen itself, not from its template name. If two screens
        // answer the same id, the first keeps the manager's entry and the second is not
        // initialized by it.
        manager->Register(screen->Id(), screen);
    }
    return manager;
}

void UISetup::BuildManagerTemplate(Engine::SceneObject& root) {
    root.SetName("UICanvas");
    auto* rootRect = Engine::EnsureRectTransform(&root);
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<Engine::GraphicRaycaster>();
    auto* manager = root.AddComponent<UIManager>();

    auto layerObject = [](const char* name, Engine::Transform* parent) {
        Engine::RectTransform* rect = Engine::CreateUIObject(name, parent);
        RectTransformExtensions::Stretch(rect);
        return rect;
    };

    auto* windows = layerObject("Windows", rootRect)->gameObject()->AddComponent<WindowsLayer>();

    Engine::RectTransform* panelsRect = layerObject("Panels", rootRect);
    auto* panels = panelsRect->gameObject()->AddComponent<PanelsLayer>();
    // Each pair gives both the sub-layer's object name and the priority that PanelsLayer compares
    // at registration, so an Important panel lands under "Important". Creation order is also
    // sibling order, so moving a pair changes what is drawn on top.
    for (auto [name, priority] : {std::pair{"Bars", PanelPriority::Bars}, std::pair{"None", PanelPriority::None},
                                  std::pair{"Important", PanelPriority::Important},
                                  std::pair{"Master", PanelPriority::Master}})
        panels->priorityLayers.push_back({priority, Engine::Ref<Engine::Transform>(layerObject(name, panelsRect))});

    Engine::RectTransform* popupsRect = layerObject("Popups", rootRect);
    auto* popups = popupsRect->gameObject()->AddComponent<PopupsLayer>();
    // Created before any popup is registered, so it starts as the first child; a popup that is
    // shown moves itself to last sibling and so covers it.
    auto* black = layerObject("BlackScreen", popupsRect)->gameObject()->AddComponent<Engine::Image>();
    // With ordinary alpha blending, 0.7 leaves 30 percent of what lies behind: a white pixel of
    // 1.0 becomes 0.3.
    black->SetColor(Engine::Color(0, 0, 0, 0.7f));
    popups->blackScreen = black;

    // Without this handle WindowsLayer skips its backdrop calls and does not move popups under
    // "Popups". The next two are what UIManager::Register needs to accept windows and panels.
    windows->popupsLayer = popups;
    manager->windowsLayer = windows;
    manager->panelsLayer = panels;
}

// Has to run before Setup, which looks the manager template up by name; the default name here
// equals the default of uiManagerTemplate.
void UISetup::RegisterManagerTemplate(const std::string& name) { Engine::Templates::Register(name, BuildManagerTemplate); }

}  // namespace Halcyra::UI
