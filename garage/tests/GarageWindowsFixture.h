#pragma once
// The garage windows' additions to the garage test scene, kept apart from the server's headers
// (whose TLS library claims the name of the UI namespace): the menu's UI set-up listing the garage
// screens and the confirm popup, the spawn factory with the pooled cards beside the car
// placeholders, and the loadable factory with the drivable cars the preview shows.
#include <memory>
#include <string>

#include "testing/garage/GarageTestScene.h"

namespace GarageWindowsTesting {

void AddGarageWindowsToMenu(Boltwick::Testing::GarageTestScene& scene);

// Opens the garage window as the menu's screen controller does: every window hidden, then screen
// 1 with the instance id to preview.
void OpenGarageWindow(int instanceId);

// The player's tuning running on the chosen car: none, or one process.
void SetRunningTuning(bool running);

// Clicks the buy button of the card at index (in spawn order) on the garage choice window or the
// equipment window, as a player taps it; false with the reason when it cannot be clicked.
bool ClickGarageCard(int index, std::string* reason);
bool ClickEquipmentCard(int index, std::string* reason);

// What can become of a card of the equipment window while the window is hidden.
enum class CardFate { Kept, BackToPool, Destroyed };
// The cards the equipment window holds; -1 without the window.
int EquipmentCardCount();
// Does that to the equipment window's first card; false without one.
bool TakeFirstEquipmentCard(CardFate fate);
// Whether the equipment window is active in hierarchy.
bool EquipmentWindowActive();
// Every window hidden, as the menu's screen controller does before it opens one.
void HideAllWindows();
// Opens the equipment window as the menu's screen controller does, over the player's equipment.
void OpenEquipmentWindow();

}  // namespace GarageWindowsTesting
