#pragma once
// Scene 2, the menu: the garage, the showroom and the menu's windows around the player's car.
//
//   Starter        DataUISetupWrapper (MenuUISetup), the garage wrappers and the walk mode
//                  (MenuSceneWrappers.h; the walk mode brings the menu camera), MenuStarter;
//                  modules: the spawn factory (car placeholders, characters, world widgets, the
//                  notification widgets and the screens' pooled rows) and the sprite library;
//                  loadable: the showroom's car templates; developer tools in developer builds
//   EventSystem    the UI input dispatcher
//
// Pooled widget templates the menu adds (each a copy the factory hands out):
//   ButtonIconWidget (67)  own Image and Button
//   SliderInfoWidget (69)  Title, Value, Slider
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Halcyra::UI {
class UISetup;
}

namespace Boltwick::Game {

namespace MenuScene {

inline constexpr const char* ButtonIconWidget = "ButtonIconWidget";
inline constexpr const char* SliderInfoWidget = "SliderInfoWidget";
// Copies of each notification widget the factory makes in advance.
inline constexpr int kPooledNotificationWidgets = 2;

// Every screen the menu lists, in the order its UI set-up builds them.
std::vector<std::string> ScreenNames();
// Registers the templates of the menu's screens and widgets (the scene table does, at boot).
void RegisterTemplates();

}  // namespace MenuScene

// The menu's UI set-up: the standard manager and MenuScene::ScreenNames().
std::shared_ptr<Halcyra::UI::UISetup> MenuUISetup();
void BuildMenuScene(Engine::Scene& scene);
// The menu is the active scene and no loading screen covers it: what a player waits for after
// starting the game (main's --until-menu, the tests, the benchmark).
bool MenuReady();

}  // namespace Boltwick::Game
