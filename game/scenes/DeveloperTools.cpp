/*
 * In a development build this code adds debugging screens and a log collector to a scene that is
 * being built. Each Build function fills one template root with a background, a panel component
 * and its child widgets, then stores pointers to those widgets in the panel's fields.
 * RegisterTemplates ties the builders to their names, and AddDeveloperTools lists the names in the
 * UI set-up. Log rows take another path: they come from a spawn factory node that points at the
 * TextWidget template.
 */
#include "game/scenes/DeveloperTools.h"

#include "game/scenes/ScreenParts.h"

#include <algorithm>
#include <string>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/ObjectsId.h"
#include "shell/DebugLogPack.h"
#include "shell/DebugLogsPanel.h"
#include "shell/DebugMenuPanel.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LocalizeText.h"
#include "shell/RaceDebugWindow.h"
#include "shell/TextWidget.h"
#include "ui_framework/layers/UISetup.h"

namespace Boltwick::Game {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;
using Engine::Vector2;

const Engine::Color kBackground{0.05f, 0.05f, 0.08f, 0.85f};
const Engine::Color kButton{0.3f, 0.35f, 0.45f, 1.0f};

using ScreenParts::Box;

// A label whose editor text is a key, localized when the copy wakes.
Engine::Text* Label(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                    const std::string& key) {
    return ScreenParts::KeyLabel(parent, name, position, size, key, 26);
}

Engine::Button* MakeButton(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& key) {
    return ScreenParts::KeyButton(parent, name, position, size, key, kButton, 26, {10, 10});
}

// The position, size and background go on the template's root itself, and the returned rect
// becomes the parent of the widgets.
RectTransform* Screen(Engine::SceneObject& root, Vector2 position, Vector2 size) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    root.AddComponent<Engine::Image>()->SetColor(kBackground);
    return rect;
}

// The minimize button hangs on the root while everything else sits under "Maximized". Switching
// that one object off therefore hides the filter, buttons and rows but leaves the minimize button
// in place.
void BuildLogsPanel(Engine::SceneObject& root) {
    RectTransform* rect = Screen(root, {-380, 60}, {1100, 900});
    auto* panel = root.AddComponent<Debuging::UI::DebugLogsPanel>();
    panel->minimizeButton = MakeButton(rect, "MinimizeButton", {470, 410}, {140, 60}, "debug_minimize"_loc);

    // Measured from centres, this box reaches from -450 to 370 in a panel that spans -450 to 450.
    // The top 80 units stay free for the minimize button, which covers 380 to 440.
    RectTransform* stuff = Box(rect, "Maximized", {0, -40}, {1100, 820});
    panel->maximizedStuff = stuff->gameObject();

    RectTransform* fieldRect = Box(stuff, "FilterField", {-270, 370}, {520, 60});
    auto* fieldImage = fieldRect->gameObject()->AddComponent<Engine::Image>();
    auto* field = fieldRect->gameObject()->AddComponent<Engine::InputField>();
    field->SetTargetGraphic(fieldImage);
    auto* fieldText = Box(fieldRect, "Text", {0, 0}, {500, 50})->gameObject()->AddComponent<Engine::Text>();
    fieldText->SetFontSize(26);
    fieldText->SetColor(Engine::Color(0, 0, 0, 1));
    // The text lies over the field's image, so it gives up pointer hits and leaves them to the
    // image.
    fieldText->SetRaycastTarget(false);
    field->SetTextComponent(fieldText);
    field->SetPlaceholder(Label(fieldRect, "Placeholder", {0, 0}, {500, 50}, "debug_filter"_loc));
    panel->filterField = field;

    RectTransform* toggleRect = Box(stuff, "AutoClearToggle", {90, 370}, {180, 60});
    auto* toggleImage = toggleRect->gameObject()->AddComponent<Engine::Image>();
    toggleImage->SetColor(kButton);
    auto* toggle = toggleRect->gameObject()->AddComponent<Engine::Toggle>();
    toggle->SetTargetGraphic(toggleImage);
    auto* check =
        Box(toggleRect, "Checkmark", {-70, 0}, {30, 30})->gameObject()->AddComponent<Engine::Image>();
    // As with the filter text, a press on the mark should reach the toggle's own image.
    check->SetRaycastTarget(false);
    toggle->SetCheckmark(check);
    Label(toggleRect, "Label", {20, 0}, {130, 50}, "debug_auto_clear"_loc);
    panel->isAutoClearToggle = toggle;

    panel->removeLastLogButton =
        MakeButton(stuff, "RemoveLastLogButton", {290, 370}, {200, 60}, "debug_remove_last_log"_loc);
    panel->clearLogsButton =
        MakeButton(stuff, "ClearLogsButton", {460, 370}, {120, 60}, "debug_clear_logs"_loc);

    // Measured from centres, the rows' area runs from -410 to 330, just under the controls, whose
    // lower edge is at 340. Making either one taller needs the other moved.
    RectTransform* content = Box(stuff, "Content", {0, -40}, {1060, 740});
    auto* rows = content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    // Rows keep the size they bring with them: the group only stacks them from the upper left and
    // neither resizes nor stretches them.
    rows->SetChildAlignment(Engine::TextAnchor::UpperLeft);
    rows->SetChildControlWidth(false);
    rows->SetChildControlHeight(false);
    rows->SetChildForceExpandWidth(false);
    rows->SetChildForceExpandHeight(false);
    panel->content = content;
}

// The four buttons are 80 high and stand 100 apart, leaving gaps of 20. The outer ones reach 190
// from the centre, inside the window's half height of 210.
void BuildRaceWindow(Engine::SceneObject& root) {
    RectTransform* rect = Screen(root, {0, 0}, {500, 420});
    auto* window = root.AddComponent<Game::UI::Debugging::RaceDebugWindow>();
    window->firstPlaceWinButton =
        MakeButton(rect, "FirstPlaceButton", {0, 150}, {420, 80}, "debug_win_first"_loc);
    window->secondPlaceWinButton =
        MakeButton(rect, "SecondPlaceButton", {0, 50}, {420, 80}, "debug_win_second"_loc);
    window->thirdPlaceWinButton =
        MakeButton(rect, "ThirdPlaceButton", {0, -50}, {420, 80}, "debug_win_third"_loc);
    window->fourthPlaceWinButton =
        MakeButton(rect, "FourthPlaceButton", {0, -150}, {420, 80}, "debug_win_fourth"_loc);
}

void BuildMenuPanel(Engine::SceneObject& root) {
    RectTransform* rect = Screen(root, {700, 0}, {420, 340});
    auto* panel = root.AddComponent<Game::UI::Debugging::DebugMenuPanel>();
    panel->inactivityDayButton =
        MakeButton(rect, "InactivityDayButton", {0, 100}, {380, 80}, "debug_inactivity_day"_loc);
    panel->adsButton = MakeButton(rect, "AdsButton", {0, 0}, {380, 80}, "debug_show_ads"_loc);
    panel->addExperienceButton =
        MakeButton(rect, "AddExperienceButton", {0, -100}, {380, 80}, "debug_add_experience"_loc);
}

// Each name is checked by itself, so a later scene keeps the templates that an earlier one
// registered and adds just what is missing.
void RegisterTemplates() {
    if (!Engine::Templates::Has(DeveloperTools::LogsPanel))
        Engine::Templates::Register(DeveloperTools::LogsPanel, BuildLogsPanel);
    if (!Engine::Templates::Has(DeveloperTools::RaceWindow))
        Engine::Templates::Register(DeveloperTools::RaceWindow, BuildRaceWindow);
    if (!Engine::Templates::Has(DeveloperTools::MenuPanel))
        Engine::Templates::Register(DeveloperTools::MenuPanel, BuildMenuPanel);
    if (!Engine::Templates::Has(Boltwick::UI::TextWidget::kTemplate))
        Boltwick::UI::TextWidget::RegisterTemplate();
}

}  // namespace

bool AddDeveloperTools(Engine::SceneObject& starterObject, Halcyra::UI::UISetup& setup,
                       Halcyra::FactorySpawn* factory) {
    // The test comes before any change, so a normal build registers no template and leaves the
    // starter, set-up and factory as they were.
    if (!Engine::Application::IsDevelopmentBuild()) return false;
    // This must run before the factory part below, which fetches the TextWidget template by name.
    RegisterTemplates();
    starterObject.AddComponent<Debuging::DebugLogPack>();
    // A screen that the scene already lists is not added twice and keeps its place in the list.
    for (const char* name :
         {DeveloperTools::LogsPanel, DeveloperTools::RaceWindow, DeveloperTools::MenuPanel})
        if (std::find(setup.screens.begin(), setup.screens.end(), name) == setup.screens.end())
            setup.screens.emplace_back(name);
    if (factory != nullptr) {
        const auto id = Halcyra::Enums::ObjectsId::DebugTextWidget;
        // The search goes by id and not by node name, so a scene's own node for the log rows wins,
        // with its own template and count.
        const bool hasRows =
            std::any_of(factory->Nodes.begin(), factory->Nodes.end(),
                        [id](const Halcyra::ObjectsSpawnNode& node) { return node.Id == id; });
        if (!hasRows)
            factory->Nodes.push_back({"DebugTextWidget", id,
                                      Engine::Templates::Get(Boltwick::UI::TextWidget::kTemplate),
                                      DeveloperTools::kLogRows});
    }
    return true;
}

}  // namespace Boltwick::Game
