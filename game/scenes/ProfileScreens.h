#pragma once
// The templates of the menu's profile and settings windows, for the UI set-up of the scene that
// lists them:
//
//   ProfileWindow   (25) Title, Username (input field), Hint, Level, Exp, ExpBar (filled image),
//                        MinExp, MaxExp, RevenueTitle, Revenue, LogoutButton, RegisterButton,
//                        LoginButton, PrivacyButton, CloseButton
//   SettingsWindow  (31) Title, MinGfxButton, MidGfxButton, MaxGfxButton (each with a Marker),
//                        TouchButton, GyroButton, SteeringButton (each with a Selector),
//                        RestoreDefaults, MusicCredits, MusicOnButton, MusicOffButton,
//                        SoundOnButton, SoundOffButton (each with a Marker), CloseButton
//
// Every text is a localization key, localized when the copy wakes; a button's "Label" child
// carries its text.
#include <string>
#include <vector>

namespace Boltwick::Game::ProfileScreens {

inline constexpr const char* ProfileWindow = "ProfileWindow";
inline constexpr const char* SettingsWindow = "SettingsWindow";

// The two template names, in the order a UI set-up lists them.
std::vector<std::string> TemplateNames();
// Registers the two template builders (a later registration replaces one).
void RegisterTemplates();

}  // namespace Boltwick::Game::ProfileScreens
