/*
 * Builds the profile and settings windows as templates in code. Each builder is given a root
 * object, sizes and paints it, adds the window component, then creates the child widgets and
 * stores pointers to them in that component's fields. Those assignments are what tie the layout to
 * the window's logic, so a widget that is moved or renamed must still end up in the same field.
 * Small local helpers fix the look, and RegisterTemplates hands the builder functions over under
 * the names that TemplateNames lists.
 */
#include "game/scenes/ProfileScreens.h"

#include "game/scenes/ScreenParts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LocalizeText.h"
#include "shell/ProfileWindow.h"
#include "shell/SettingsWindow.h"

namespace Boltwick::Game::ProfileScreens {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;
using Engine::Vector2;
namespace Windows = Boltwick::Profile::UI::Windows;

// Channels run from 0 to 1 with alpha last. The button helper uses kAccent throughout, and kMark
// colours both the choice marks and the experience bar.
const Engine::Color kBackground{0.1f, 0.11f, 0.14f, 1.0f};
const Engine::Color kAccent{0.2f, 0.6f, 0.9f, 1.0f};
const Engine::Color kMark{0.95f, 0.85f, 0.2f, 1.0f};

// A function pointer to Box under a shorter name. The auto deduction works only while Box has a
// single overload.
const auto Rect = ScreenParts::Box;

// A plain text; a key is localized when the copy wakes, a value the window fills is not.
Engine::Text* Text(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size, int fontSize,
                   const std::string& key = {}) {
    // Raycasts are turned off below so that a tap on the text reaches the button or input field
    // behind it.
    auto* text = Rect(parent, name, position, size)->gameObject()->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    // Without a key no LocalizeText is added, so nothing tries to translate a value the window
    // writes later. With one, the key is set before the component is added, so it is already in
    // place when localization runs.
    if (!key.empty()) {
        text->SetText(key);
        text->gameObject()->AddComponent<Localization::LocalizeText>();
    }
    return text;
}

// Fixes this screen's button style. The margin is taken off the whole size, so a 500 by 80 button
// gets a label of 484 by 72.
Engine::Button* Button(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& key) {
    return ScreenParts::KeyButton(parent, name, position, size, key, kAccent, 26, {16, 8});
}

// A small mark on a button that shows which choice is in force.
Engine::SceneObject* Mark(Engine::Button* button, const char* name) {
    // With centred anchors the strip covers y -43 to -33, which straddles the bottom edge (-40) of
    // an 80-tall button and stays clear of the middle of the label.
    auto* rect = Rect(button->transform(), name, {0, -38}, {60, 10});
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(kMark);
    image->SetRaycastTarget(false);
    // Starts hidden, so no choice looks selected until the window activates one. The object is
    // returned rather than the image, because showing and hiding happens on the object.
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

// The root may arrive without a rect, so one is ensured before the size is set. The returned rect
// is the parent for everything else in the window.
RectTransform* Frame(Engine::SceneObject& root, Vector2 size) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(size);
    root.AddComponent<Engine::Image>()->SetColor(kBackground);
    return rect;
}

// The component is added before its children exist, and its fields are filled one by one as the
// widgets are created.
void BuildProfileWindow(Engine::SceneObject& root) {
    RectTransform* rect = Frame(root, {900, 900});
    auto* window = root.AddComponent<Windows::ProfileWindow>();
    Text(rect, "Title", {0, 380}, {700, 70}, 44, "profile_title"_loc);

    // The image, the field and its two texts form one widget: the image is the graphic the field
    // tints, and the texts are children laid over the same area.
    RectTransform* fieldRect = Rect(rect, "Username", {0, 270}, {700, 80});
    auto* fieldImage = fieldRect->gameObject()->AddComponent<Engine::Image>();
    auto* field = fieldRect->gameObject()->AddComponent<Engine::InputField>();
    field->SetTargetGraphic(fieldImage);
    // The typed text has no key, so a user name is never treated as something to translate. Only
    // the placeholder is localized.
    field->SetTextComponent(Text(fieldRect, "Text", {0, 0}, {680, 70}, 30));
    field->SetPlaceholder(Text(fieldRect, "Placeholder", {0, 0}, {680, 70}, 30, "profile_username"_loc));
    window->usernameInputField = field;

    // Empty and hidden until a refused rename fills it.
    auto* hint = Text(rect, "Hint", {0, 200}, {800, 50}, 24);
    hint->SetColor({0.86f, 0.22f, 0.18f, 1.0f});
    // Only the object is switched off. The window keeps its pointer to the text, so it can still
    // set the message and show it.
    hint->gameObject()->SetActive(false);
    window->hintText = hint;

    window->levelText = Text(rect, "Level", {0, 130}, {600, 60}, 34);
    auto* bar = Rect(rect, "ExpBar", {0, 60}, {700, 30})->gameObject()->AddComponent<Engine::Image>();
    // The Filled type lets progress be shown as a fraction of the image while the rect keeps its
    // full 700 width.
    bar->SetType(Engine::Image::Type::Filled);
    bar->SetColor(kMark);
    bar->SetRaycastTarget(false);
    window->expImage = bar;
    // The three numbers sit under the bar, which spans x -350 to 350: the minimum near its left
    // end, the current value in the middle and the maximum near its right end.
    window->minExpText = Text(rect, "MinExp", {-300, 10}, {150, 50}, 24);
    window->expText = Text(rect, "Exp", {0, 10}, {200, 50}, 24);
    window->maxExpText = Text(rect, "MaxExp", {300, 10}, {150, 50}, 24);
    Text(rect, "RevenueTitle", {-150, -70}, {400, 60}, 28, "profile_revenue_per_day"_loc);
    window->revenuePerDayText = Text(rect, "Revenue", {200, -70}, {250, 60}, 28);

    // Logout spans x -250 to 250 and overlaps Register (-380 to -20) and Login (20 to 380) on the
    // same row, so it is an alternative to that pair. All three are left active here.
    window->logoutButton = Button(rect, "LogoutButton", {0, -180}, {500, 80}, "profile_logout"_loc);
    window->registerButton = Button(rect, "RegisterButton", {-200, -180}, {360, 80}, "profile_register"_loc);
    window->loginButton = Button(rect, "LoginButton", {200, -180}, {360, 80}, "profile_login"_loc);
    window->privacyButton = Button(rect, "PrivacyButton", {0, -300}, {500, 70}, "account_privacy"_loc);
    // Covers x 300 to 440 and so overlaps the title's rect, which reaches 350. The title ignores
    // raycasts, so the whole button stays clickable.
    window->closeButton = Button(rect, "CloseButton", {370, 390}, {140, 70}, "account_close"_loc);
}

// Each group of choices is one row, and each choice has its own button and its own mark, stored in
// separate fields.
void BuildSettingsWindow(Engine::SceneObject& root) {
    RectTransform* rect = Frame(root, {900, 900});
    auto* window = root.AddComponent<Windows::SettingsWindow>();
    Text(rect, "Title", {0, 380}, {700, 70}, 44, "settings_title"_loc);

    // Centres 280 apart with a width of 250 leave a gap of 30 between neighbours. The controls row
    // below uses the same columns.
    window->mingfxButton = Button(rect, "MinGfxButton", {-280, 270}, {250, 80}, "settings_quality_min"_loc);
    window->midgfxButton = Button(rect, "MidGfxButton", {0, 270}, {250, 80}, "settings_quality_mid"_loc);
    window->maxgfxButton = Button(rect, "MaxGfxButton", {280, 270}, {250, 80}, "settings_quality_max"_loc);
    // Marks are children of the buttons, so the button fields must be assigned first: Mark
    // dereferences the pointer it gets. The name "Marker" repeats, so it identifies a mark only
    // together with its parent button.
    window->Mingfx = Mark(window->mingfxButton.Get(), "Marker");
    window->Midgfx = Mark(window->midgfxButton.Get(), "Marker");
    window->Maxgfx = Mark(window->maxgfxButton.Get(), "Marker");

    window->touchButton = Button(rect, "TouchButton", {-280, 150}, {250, 80}, "settings_controls_touch"_loc);
    window->gyroButton = Button(rect, "GyroButton", {0, 150}, {250, 80}, "settings_controls_gyro"_loc);
    window->steeringButton =
        Button(rect, "SteeringButton", {280, 150}, {250, 80}, "settings_controls_steering"_loc);
    window->touchSelector = Mark(window->touchButton.Get(), "Selector");
    window->gyroSelector = Mark(window->gyroButton.Get(), "Selector");
    window->steeringSelector = Mark(window->steeringButton.Get(), "Selector");

    // On and off are two buttons rather than one toggle, so each state has a mark of its own to
    // show.
    window->MusicOnButton = Button(rect, "MusicOnButton", {-200, 30}, {300, 80}, "settings_music_on"_loc);
    window->MusicOffButton = Button(rect, "MusicOffButton", {200, 30}, {300, 80}, "settings_music_off"_loc);
    window->SoundOnButton = Button(rect, "SoundOnButton", {-200, -90}, {300, 80}, "settings_sound_on"_loc);
    window->SoundOffButton = Button(rect, "SoundOffButton", {200, -90}, {300, 80}, "settings_sound_off"_loc);
    window->MusicOn = Mark(window->MusicOnButton.Get(), "Marker");
    window->MusicOff = Mark(window->MusicOffButton.Get(), "Marker");
    window->SoundOn = Mark(window->SoundOnButton.Get(), "Marker");
    window->SoundOff = Mark(window->SoundOffButton.Get(), "Marker");

    window->restore_defaults =
        Button(rect, "RestoreDefaults", {-200, -230}, {360, 80}, "settings_restore_defaults"_loc);
    window->music_credits = Button(rect, "MusicCredits", {200, -230}, {360, 80}, "settings_music_credits"_loc);
    window->closeButton = Button(rect, "CloseButton", {370, 390}, {140, 70}, "account_close"_loc);
}

}  // namespace

// Every name returned here needs a builder registered below. A new window has to be added in both
// places.
std::vector<std::string> TemplateNames() {
    return {ProfileWindow, SettingsWindow};
}

// Passes functions, not finished objects. This has to run before a UI set-up asks for either name.
void RegisterTemplates() {
    Engine::Templates::Register(ProfileWindow, BuildProfileWindow);
    Engine::Templates::Register(SettingsWindow, BuildSettingsWindow);
}

}  // namespace Boltwick::Game::ProfileScreens
