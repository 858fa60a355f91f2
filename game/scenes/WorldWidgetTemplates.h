#pragma once
// The templates of the garage's floating widgets and of the interaction panel:
//   SimpleWorlEntityInfoWidget (59)   own Canvas, CanvasGroup, Button; Icon, NotifyIcon, Slider, Info
//   TuningWorldEntityInfoWidget (65)  the same and Name
//   InteractionPanel (32)             see garage/InteractionPanel.h
// The scene's spawn factory pools the two widgets; the panel is a screen of a UI set-up.
namespace Halcyra {
class FactorySpawn;
}

namespace Boltwick::Game::WorldWidgetTemplates {

inline constexpr const char* Simple = "SimpleWorlEntityInfoWidget";
inline constexpr const char* Tuning = "TuningWorldEntityInfoWidget";
// Copies of each widget the factory makes in advance.
inline constexpr int kPooled = 4;

// Registers the templates that are not registered yet.
void RegisterTemplates();
// Adds the two widgets' nodes the factory does not hold yet.
void AddSpawnNodes(Halcyra::FactorySpawn& factory);

}  // namespace Boltwick::Game::WorldWidgetTemplates
