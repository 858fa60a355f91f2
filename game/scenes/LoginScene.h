#pragma once
// Scene 1, the login scene: its starter confirms the stored account or makes an anonymous one and
// opens the menu; its screens are the account windows and the connection popups.
//
//   Starter        LoginStarter, DataUISetupWrapper (the UI manager and the account screens)
//   EventSystem    the UI input dispatcher (the freeze on another session switches it off)
#include <memory>

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Halcyra::UI {
class UISetup;
}

namespace Boltwick::Game {

void BuildLoginScene(Engine::Scene& scene);

// The UI set-up of a scene that shows the account windows and the connection popups: the standard
// UI manager and the account screens' templates (AccountScreens.h).
std::shared_ptr<Halcyra::UI::UISetup> AccountUISetup();
// Puts the set-up on a starter's object, where the starter links it before its systems.
void AddUISetup(Engine::SceneObject& starterObject, std::shared_ptr<Halcyra::UI::UISetup> setup);

}  // namespace Boltwick::Game
