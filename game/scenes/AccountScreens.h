#pragma once
// The templates of the account and connection screens, shared by every scene whose UI set-up
// lists them (the login scene now, the menu scene later):
//
//   LoginWindow          (17) Title, Email, Password, Hint, LoginButton, RegistrationButton,
//                             PasswordRestoreButton, PrivacyButton, CloseButton
//   RegistrationWindow   (24) the same, its action button RegistrationButton, LoginButton to switch
//   OfflinePopup         (41) Title, Message
//   DownPopup            (42) Title, Message
//   AnotherSessionPopup  (23) Title, Message
//
// Every text is a localization key, localized when the copy wakes. Input fields take typed text
// once selected; a button's "Label" child carries its text.
#include <string>
#include <vector>

namespace Boltwick::Game::AccountScreens {

inline constexpr const char* LoginWindow = "LoginWindow";
inline constexpr const char* RegistrationWindow = "RegistrationWindow";
inline constexpr const char* OfflinePopup = "OfflinePopup";
inline constexpr const char* DownPopup = "DownPopup";
inline constexpr const char* AnotherSessionPopup = "AnotherSessionPopup";

// The five template names, in the order a UI set-up lists them.
std::vector<std::string> TemplateNames();
// Registers the five template builders (a later registration replaces one).
void RegisterTemplates();

}  // namespace Boltwick::Game::AccountScreens
