#pragma once
// The templates of the menu's garage screens and of the pooled widgets they spawn, for the UI
// set-up and the spawn factory of the scene that lists them:
//
//   GarageWindow               (1)  SellButton (Label), StartRaceButton (Label), TuningButton,
//                                   DealershipButton, TeamButton, GaragesButton, ViewButton,
//                                   Stats (DriveType, Mass, AccelerationValue, AccelerationSlider,
//                                   MaxSpeedValue, MaxSpeedSlider, ControllsValue, ControllsSlider),
//                                   Chooser (PreviousButton, NextButton, FirstName, SecondName),
//                                   AdditionalInfo
//   ChooseGarageWindow         (12) Title, Content, BackButton
//   EquipmentStuffSwitchPanel  (15) Layout (StaffButton, EquipmentButton)
//   EquipmentWindow            (16) Title, Content, BackButton
//
//   BuyableItemWidget          (object 15) Background, Name, Price, Properties, BuyButton, Buy, Bought, Sold
//   EquipmentWidget            (object 18) Name, Icon, Properties, Maximum, Buy (BuyButton (Label))
//   OneFieldPropertyWidget     (object 20) Title, Value
//
// Every fixed text is a localization key, localized when the copy wakes; a button's "Label" child
// carries its text.
#include <string>
#include <vector>

#include "framework/factories/FactorySpawn.h"

namespace Boltwick::Game::GarageScreens {

inline constexpr const char* GarageWindow = "GarageWindow";
inline constexpr const char* ChooseGarageWindow = "ChooseGarageWindow";
inline constexpr const char* EquipmentStuffSwitchPanel = "EquipmentStuffSwitchPanel";
inline constexpr const char* EquipmentWindow = "EquipmentWindow";
inline constexpr const char* BuyableItemWidget = "BuyableItemWidget";
inline constexpr const char* EquipmentWidget = "EquipmentWidget";
inline constexpr const char* OneFieldPropertyWidget = "OneFieldPropertyWidget";
// Copies of each pooled widget the factory makes in advance.
inline constexpr int kPooled = 4;

// The screen template names, in the order a UI set-up lists them.
std::vector<std::string> TemplateNames();
// Registers the screen and widget template builders (a later registration replaces one).
void RegisterTemplates();
// One spawn factory node per pooled widget (its template registered first when missing).
std::vector<Halcyra::ObjectsSpawnNode> SpawnNodes();

}  // namespace Boltwick::Game::GarageScreens
