#pragma once
// The developer tools a scene builder may put in its scene, in developer builds only
// (Engine::Application::IsDevelopmentBuild, off unless the settings turn it on); a normal build's
// scenes hold none of them. AddDeveloperTools, called by a builder before its scene wakes:
//   - the starter's object gets a DebugLogPack (the log list and its two systems);
//   - the UI set-up lists the log panel, the race debug window (20) and the debug menu panel (21);
//   - the scene's spawn factory, when given, gets a node for the log rows (DebugTextWidget, 70).
// The race debug window shows where the scene registers UIRaceDebugSystem (the sprint race);
// nothing opens the two panels: a developer shows them by id.
//
// Templates (each text a localization key, localized when the copy wakes):
//   DebugLogsPanel   MinimizeButton; Maximized: FilterField, AutoClearToggle, RemoveLastLogButton,
//                    ClearLogsButton, Content (the rows, top to bottom)
//   RaceDebugWindow  FirstPlaceButton, SecondPlaceButton, ThirdPlaceButton, FourthPlaceButton
//   DebugMenuPanel   InactivityDayButton, AdsButton, AddExperienceButton
//   TextWidget       the log row
namespace Engine {
class SceneObject;
}

namespace Halcyra {
class FactorySpawn;
}

namespace Halcyra::UI {
class UISetup;
}

namespace Boltwick::Game {

namespace DeveloperTools {

inline constexpr const char* LogsPanel = "DebugLogsPanel";
inline constexpr const char* RaceWindow = "RaceDebugWindow";
inline constexpr const char* MenuPanel = "DebugMenuPanel";
// Copies of the log row the factory makes in advance.
inline constexpr int kLogRows = 20;

}  // namespace DeveloperTools

// Adds the tools above in a developer build and returns true; changes nothing otherwise.
bool AddDeveloperTools(Engine::SceneObject& starterObject, Halcyra::UI::UISetup& setup,
                       Halcyra::FactorySpawn* factory = nullptr);

}  // namespace Boltwick::Game
