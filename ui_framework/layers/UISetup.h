#pragma once
// Builds the screen manager and every screen from templates when a scene starts. It stands where
// an editor asset stood: the manager template's name and the screen templates' names, in order.
// BuildManagerTemplate is the template builder of the standard manager: a screen-overlay canvas
// with its raycaster and UIManager, and under it the layers, drawn in this order:
//   "Windows" (WindowsLayer), "Panels" (PanelsLayer; sub-layers "Bars", "None", "Important",
//   "Master"), "Popups" (PopupsLayer with its "BlackScreen" image).
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Halcyra::UI {

class UIManager;

class UISetup {
public:
    static constexpr const char* kManagerTemplate = "UIManager";

    std::string uiManagerTemplate = kManagerTemplate;
    // Each a template whose root carries a component implementing IScreen<uint16_t>.
    std::vector<std::string> screens;

    // Copies the manager, then each screen in order, registering it under its own id. Null, with
    // an error line, when the manager template is missing or carries no UIManager; a missing
    // screen template or one without a screen is skipped with an error line. `isDebugMode`
    // changes nothing.
    UIManager* Setup(bool isDebugMode = false) const;

    static void BuildManagerTemplate(Engine::SceneObject& root);
    // Registers BuildManagerTemplate under a template name.
    static void RegisterManagerTemplate(const std::string& name = kManagerTemplate);
};

}  // namespace Halcyra::UI
