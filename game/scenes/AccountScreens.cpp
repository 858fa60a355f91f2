/*
 * Builds the login and registration windows and the three connection popups in code and registers
 * each builder under its template name. A builder receives an empty root object, sizes it, adds a
 * background and the window or popup component, then hangs the child widgets below it. The two
 * windows share one generic builder that wires the widgets into the window's public members, and
 * each then adds its own pair of buttons. The popups share another builder and differ only in
 * component and text keys. Child names and member wiring are both relied on, so a change to one
 * should keep the other in step.
 */
#include "game/scenes/AccountScreens.h"

#include "game/scenes/ScreenParts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/AccountWindow.h"
#include "shell/ConnectionPopups.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LocalizeText.h"
#include "shell/LoginWindow.h"
#include "shell/RegistrationWindow.h"

namespace Boltwick::Game::AccountScreens {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;
using Engine::Vector2;

const Engine::Color kPanel{0.12f, 0.13f, 0.16f, 1.0f};
const Engine::Color kButton{0.95f, 0.65f, 0.1f, 1.0f};

using ScreenParts::Box;

// A text whose editor text is a key; it is localized when the copy wakes.
Engine::Text* Label(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                    const std::string& key, int fontSize) {
    return ScreenParts::KeyLabel(parent, name, position, size, key, fontSize);
}

// Fixes the colour and font size, so the buttons of both windows differ only in name, place, size
// and text key.
Engine::Button* MakeButton(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& key) {
    return ScreenParts::KeyButton(parent, name, position, size, key, kButton, 30, {20, 10});
}

// Makes a text field from three objects: a root carrying the image and the input field, a child
// for the typed text and a child for the placeholder. The children are 680 by 70 inside 700 by 80,
// which leaves 20 units of width and 10 of height around the text.
Engine::InputField* MakeField(Engine::Transform* parent, const char* name, Vector2 position,
                              const std::string& placeholderKey, Engine::InputField::ContentType type) {
    const Vector2 size{700, 80};
    RectTransform* rect = Box(parent, name, position, size);
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    auto* field = rect->gameObject()->AddComponent<Engine::InputField>();
    field->SetTargetGraphic(image);
    field->SetContentType(type);
    auto* text = Box(rect, "Text", {0, 0}, {680, 70})->gameObject()->AddComponent<Engine::Text>();
    text->SetFontSize(30);
    // The text covers nearly all of the field; not being a raycast target, it leaves presses to
    // the image behind it.
    text->SetRaycastTarget(false);
    field->SetTextComponent(text);
    // Same box and font size as the typed text, so the two line up when one takes the other's
    // place.
    field->SetPlaceholder(Label(rect, "Placeholder", {0, 0}, {680, 70}, placeholderKey, 30));
    return field;
}

// What both account windows show, wired into the window's members.
template <class W>
W* BuildAccountWindow(Engine::SceneObject& root, const std::string& titleKey) {
    // W must be a component with the members assigned below. The window is returned so that the
    // caller can add the two buttons whose places differ.
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({900, 800});
    root.AddComponent<Engine::Image>()->SetColor(kPanel);
    auto* window = root.AddComponent<W>();
    window->canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    Label(rect, "Title", {0, 320}, {800, 80}, titleKey, 44);
    // Rows are 100 apart and fields 80 high, so 20 units stay free between email and password.
    window->emailInputField = MakeField(rect, "Email", {0, 190}, "account_email"_loc,
                                        Engine::InputField::ContentType::EmailAddress);
    Engine::InputField* password = MakeField(rect, "Password", {0, 90}, "account_password"_loc,
                                             Engine::InputField::ContentType::Password);
    // The member's name depends on W and is chosen at compile time. The branch not taken is never
    // instantiated, so a window needs only one of the two names.
    if constexpr (requires { window->passwordInputField; })
        window->passwordInputField = password;
    else
        window->password1InputField = password;
    // Empty until a refusal fills it.
    auto* hint = Box(rect, "Hint", {0, 10}, {800, 60})->gameObject()->AddComponent<Engine::Text>();
    hint->SetFontSize(24);
    hint->SetAlignment(Engine::TextAnchor::MiddleCenter);
    hint->SetRaycastTarget(false);
    // Hidden by switching off the whole object; the pointer stored in the window still reaches it.
    hint->gameObject()->SetActive(false);
    window->hint = hint;
    window->closeButton = MakeButton(rect, "CloseButton", {370, 330}, {140, 80}, "account_close"_loc);
    window->passwordRestoreButton =
        MakeButton(rect, "PasswordRestoreButton", {-200, -320}, {360, 70}, "account_forgot_password"_loc);
    window->privacyButton = MakeButton(rect, "PrivacyButton", {200, -320}, {360, 70}, "account_privacy"_loc);
    return window;
}

// The upper of the two large buttons submits this form and the lower one leads to the other
// window.
void BuildLoginWindow(Engine::SceneObject& root) {
    auto* window = BuildAccountWindow<Login::UI::Windows::LoginWindow>(root, "login_title"_loc);
    auto* rect = window->GetRectTransform();
    window->loginButton = MakeButton(rect, "LoginButton", {0, -90}, {500, 90}, "account_log_in"_loc);
    window->registrationButton =
        MakeButton(rect, "RegistrationButton", {0, -200}, {500, 90}, "login_to_registration"_loc);
}

// Uses the same two button names as the login window with their places swapped: here
// RegistrationButton is the action at -90 and LoginButton the switch at -200.
void BuildRegistrationWindow(Engine::SceneObject& root) {
    auto* window = BuildAccountWindow<Login::UI::Windows::RegistrationWindow>(root, "registration_title"_loc);
    auto* rect = window->GetRectTransform();
    window->registrationButton =
        MakeButton(rect, "RegistrationButton", {0, -90}, {500, 90}, "account_sign_up"_loc);
    window->loginButton = MakeButton(rect, "LoginButton", {0, -200}, {500, 90}, "registration_to_login"_loc);
}

// Adds P without wiring anything into it and makes no buttons, so the template itself offers the
// player nothing to press.
template <class P>
void BuildPopup(Engine::SceneObject& root, const std::string& titleKey, const std::string& messageKey) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({900, 420});
    root.AddComponent<Engine::Image>()->SetColor(kPanel);
    root.AddComponent<P>();
    Label(rect, "Title", {0, 120}, {800, 80}, titleKey, 44);
    Label(rect, "Message", {0, -40}, {800, 200}, messageKey, 30);
}

}  // namespace

std::vector<std::string> TemplateNames() {
    // These are the header's name constants, not the classes that share their names, which is why
    // the classes are written with their namespaces here. A template added to this list also needs
    // a builder registered below.
    return {LoginWindow, RegistrationWindow, OfflinePopup, DownPopup, AnotherSessionPopup};
}

void RegisterTemplates() {
    Engine::Templates::Register(LoginWindow, BuildLoginWindow);
    Engine::Templates::Register(RegistrationWindow, BuildRegistrationWindow);
    // The lambda fits the popup builder, which also needs a type and two keys, to the one-argument
    // form that registration takes. Nothing is built until it is called with a root.
    Engine::Templates::Register(OfflinePopup, [](Engine::SceneObject& root) {
        BuildPopup<Backend::UI::Popups::OfflinePopup>(root, "connection_offline_title"_loc,
                                                      "connection_offline_text"_loc);
    });
    Engine::Templates::Register(DownPopup, [](Engine::SceneObject& root) {
        BuildPopup<Backend::UI::Popups::DownPopup>(root, "connection_down_title"_loc,
                                                   "connection_down_text"_loc);
    });
    Engine::Templates::Register(AnotherSessionPopup, [](Engine::SceneObject& root) {
        BuildPopup<Backend::UI::Popups::AnotherSessionPopup>(root, "connection_another_session_title"_loc,
                                                             "connection_another_session_text"_loc);
    });
}

}  // namespace Boltwick::Game::AccountScreens
