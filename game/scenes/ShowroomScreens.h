#pragma once
// The template of the car showroom's window, for the UI set-up of the scene that lists it:
//
//   CarShowroomWindow  (22) Title, BrandName, CarName, PriceTitle, Price, SubscribersTitle,
//                           Subscribers, AdditionalInfo, Stats (DriveType, MassTitle, Mass,
//                           AccelerationTitle, AccelerationValue, AccelerationSlider, MaxSpeedTitle,
//                           MaxSpeedValue, MaxSpeedSlider, ControllsTitle, ControllsValue,
//                           ControllsSlider), BackButton, BuyButton, PreviousCarButton,
//                           NextCarButton, ReviewPopup (Tip, RateButton, CancelButton)
//
// Every fixed text is a localization key, localized when the copy wakes; a button's "Label" child
// carries its text.
#include <string>
#include <vector>

namespace Boltwick::Game::ShowroomScreens {

inline constexpr const char* CarShowroomWindow = "CarShowroomWindow";

// The template names, in the order a UI set-up lists them.
std::vector<std::string> TemplateNames();
// Registers the template builders (a later registration replaces one).
void RegisterTemplates();

}  // namespace Boltwick::Game::ShowroomScreens
