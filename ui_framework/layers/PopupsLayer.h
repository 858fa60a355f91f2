#pragma once
// The layer that holds the popups and the dimming black screen behind them. Showing a popup moves
// it to the top of its siblings, above the black screen.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "ui_framework/screens/IScreen.h"

namespace Halcyra::UI {

class PopupsLayer : public Engine::UIBehaviour {
public:
    PopupsLayer() = default;
    // A copy keeps its editor-set black screen and none of the registered popups.
    PopupsLayer(const PopupsLayer& other) : Engine::UIBehaviour(other), blackScreen(other.blackScreen) {}

    // Editor-set: the full-screen backdrop.
    Engine::Ref<Engine::Image> blackScreen;

    // Activates / deactivates the black screen's object; `animate` changes nothing.
    virtual void ShowBlackScreen(bool animate);
    virtual void HideBlackScreen(bool animate);

    Engine::Image* BlackScreen() const { return blackScreen.Get(); }
    bool IsBlackScreenShown() const;
    // Places a live screen under this layer and remembers its object.
    void Register(IScreen<>* screen);
    // Shows the black screen when any remembered popup is alive and active, hides it otherwise.
    void RefreshBlackScreen();
    const std::vector<Engine::Ref<Engine::SceneObject>>& ContainedScreens() const { return containedScreens; }

private:
    std::vector<Engine::Ref<Engine::SceneObject>> containedScreens;
};

}  // namespace Halcyra::UI
