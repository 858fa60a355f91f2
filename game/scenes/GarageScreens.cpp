/*
 * Builds the garage's windows and card widgets in code and offers them as named templates. Each
 * build function receives a root object, adds the window or widget component to it and points that
 * component's fields at children made by the small helpers above. RegisterTemplates ties the names
 * to the build functions. SpawnNodes describes the pooled widgets for a spawn factory and
 * registers those whose template is still missing, so it does not depend on RegisterTemplates
 * having run.
 */
#include "game/scenes/GarageScreens.h"

#include <algorithm>

#include "career/model/BuyableItemWidget.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/scenes/ScreenParts.h"
#include "garage/CarStatsView.h"
#include "garage/ChooseGarageWindow.h"
#include "garage/ChooseItemSimpleWidget.h"
#include "garage/EquipmentStuffSwitchPanel.h"
#include "garage/EquipmentWidget.h"
#include "garage/EquipmentWindow.h"
#include "garage/GarageWindow.h"
#include "shell/LocalizationExtensions.h"
#include "ui_framework/widgets/ItemWidgets.h"
#include "ui_framework/widgets/Switcher.h"

namespace Boltwick::Game::GarageScreens {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;
using Engine::Vector2;
using Halcyra::Enums::ObjectsId;

const Engine::Color kPanel{0.12f, 0.13f, 0.16f, 0.92f};
const Engine::Color kAccent{0.2f, 0.6f, 0.9f, 1.0f};
const Engine::Color kBuy{0.2f, 0.7f, 0.3f, 1.0f};
const Engine::Color kTrack{0.25f, 0.26f, 0.3f, 1.0f};
const Engine::Color kFill{0.95f, 0.65f, 0.1f, 1.0f};

const auto Rect = ScreenParts::Box;

// A text the code fills.
Engine::Text* Filled(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
    return ScreenParts::ValueLabel(parent, name, position, size, fontSize);
}

Engine::Button* Button(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& key, Engine::Color color = kAccent) {
    return ScreenParts::KeyButton(parent, name, position, size, key, color, 26, {12, 8});
}

// A button whose label the code writes (the key is its first text).
Engine::Text* LabelOf(Engine::Button* button) {
    // Finds the label by searching under the button, so it can only be called once Button has
    // created both. The windows keep this text to rewrite it later.
    return button->gameObject()->GetComponentInChildren<Engine::Text>(true);
}

// A marker object (a look the code switches on and off).
Engine::SceneObject* Look(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                          const std::string& key) {
    // The label is a child of the returned object, so switching that one object on or off shows or
    // hides the whole marker.
    RectTransform* rect = Rect(parent, name, position, size);
    ScreenParts::KeyLabel(rect, "Label", {0, 0}, size, key, 22);
    return rect->gameObject();
}

Engine::Slider* StatBar(Engine::Transform* parent, const char* name, Vector2 position) {
    return ScreenParts::Bar(parent, name, position, {260, 18}, kTrack, kFill);
}

Garage::CarStatsView* GarageStats(Engine::Transform* parent) {
    RectTransform* rect = Rect(parent, "Stats", {-620, -60}, {560, 280});
    rect->gameObject()->AddComponent<Engine::Image>()->SetColor(kPanel);
    auto* view = rect->gameObject()->AddComponent<Garage::CarStatsView>();
    view->driveTypeLabel = Filled(rect, "DriveType", {0, 105}, {520, 40}, 24);
    view->massLabel = Filled(rect, "Mass", {0, 60}, {520, 40}, 24);
    // Ties a row's object names to the view's fields. Pointers to the fields let the loop below
    // assign them, so another stat needs only one more line in the table.
    struct Row {
        const char* value;
        const char* bar;
        Engine::Ref<Engine::Text>* label;
        Engine::Ref<Engine::Slider>* slider;
    };
    const Row rows[] = {
        {"AccelerationValue", "AccelerationSlider", &view->accelerationValue, &view->accelerationSlider},
        {"MaxSpeedValue", "MaxSpeedSlider", &view->maxSpeedValue, &view->maxSpeedSlider},
        {"ControllsValue", "ControllsSlider", &view->controllsValue, &view->controllsSlider},
    };
    // The bars continue below the mass line at 60 in steps of 50: the three rows land at 10, -40
    // and -90. The row order is therefore the order on screen.
    float y = 10;
    for (const Row& row : rows) {
        *row.label = Filled(rect, row.value, {-180, y}, {140, 36}, 22);
        *row.slider = StatBar(rect, row.bar, {80, y});
        y -= 50;
    }
    return view;
}

Garage::ChooseItemSimpleWidget* Chooser(Engine::Transform* parent) {
    // The buttons stand at -390 and 390 and are 100 wide, which leaves 680 between them for the
    // two labels of 600.
    RectTransform* rect = Rect(parent, "Chooser", {0, 400}, {900, 120});
    auto* chooser = rect->gameObject()->AddComponent<Garage::ChooseItemSimpleWidget>();
    chooser->previousButton = Button(rect, "PreviousButton", {-390, 0}, {100, 100}, "garage_previous"_loc);
    chooser->nextButton = Button(rect, "NextButton", {390, 0}, {100, 100}, "garage_next"_loc);
    chooser->firstLabel = Filled(rect, "FirstName", {0, 30}, {600, 45}, 28);
    chooser->secondLabel = Filled(rect, "SecondName", {0, -25}, {600, 55}, 38);
    return chooser;
}

// Common start of the full-size windows. The rect transform is ensured first because the size and
// all child positions depend on it.
RectTransform* Screen(Engine::SceneObject& root, Engine::Color color) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({1920, 1080});
    root.AddComponent<Engine::Image>()->SetColor(color);
    return rect;
}

void BuildGarageWindow(Engine::SceneObject& root) {
    // The preview car stands in the middle: the window lets it show through.
    RectTransform* rect = Screen(root, {0, 0, 0, 0});
    auto* window = root.AddComponent<Garage::GarageWindow>();
    window->chooseItemSimpleWidget = Chooser(rect);
    window->carStatsView = GarageStats(rect);
    window->additionalInfoLabel = Filled(rect, "AdditionalInfo", {0, 320}, {200, 45}, 28);
    // The button field has to be assigned before the next line, which looks the label up through
    // it; the start button below follows the same order.
    window->sellCarButton = Button(rect, "SellButton", {-700, -300}, {300, 110}, "sell"_loc);
    window->sellCarText = LabelOf(window->sellCarButton.Get());
    window->startRaceButton = Button(rect, "StartRaceButton", {700, -300}, {360, 110}, "start_race"_loc, kBuy);
    window->startRaceText = LabelOf(window->startRaceButton.Get());
    window->tuningButton = Button(rect, "TuningButton", {330, -300}, {300, 110}, "garage_tuning"_loc);
    window->dealershipButton = Button(rect, "DealershipButton", {760, 420}, {300, 90}, "garage_dealership"_loc);
    window->teamButton = Button(rect, "TeamButton", {-40, -300}, {300, 110}, "garage_team"_loc);
    window->garagesButton = Button(rect, "GaragesButton", {-760, 420}, {300, 90}, "garage_garages"_loc);
    window->viewButton = Button(rect, "ViewButton", {760, 300}, {300, 90}, "garage_view"_loc);
}

// What the choice and the equipment windows share: a title, a row of cards and a back button.
template <class W>
W* CardsWindow(Engine::SceneObject& root) {
    // W can be any component with titleLabel, garagesContent and backButton. The equipment window
    // uses the name garagesContent too, though its cards are equipment. The content is left empty
    // here.
    RectTransform* rect = Screen(root, kPanel);
    auto* window = root.template AddComponent<W>();
    window->titleLabel = Filled(rect, "Title", {0, 470}, {900, 70}, 44);
    RectTransform* content = Rect(rect, "Content", {0, 0}, {1800, 760});
    auto* row = content->gameObject()->template AddComponent<Engine::HorizontalLayoutGroup>();
    // Cards are 400 wide, so four of them with three gaps of 24 take 1672 of the 1800 available; a
    // fifth would need 2096.
    row->SetSpacing(24);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    window->garagesContent = content;
    window->backButton = Button(rect, "BackButton", {-840, 470}, {180, 80}, "garage_back"_loc);
    return window;
}

// These wrappers drop the returned window, which gives both functions the void signature that the
// other build functions have.
void BuildChooseGarageWindow(Engine::SceneObject& root) { CardsWindow<Garage::ChooseGarageWindow>(root); }
void BuildEquipmentWindow(Engine::SceneObject& root) { CardsWindow<Garage::EquipmentWindow>(root); }

::UI::ButtonSwitcher* Tab(Engine::Transform* parent, const char* name, const std::string& key) {
    // The position stays at zero because the panel's horizontal layout places the tabs.
    Engine::Button* button = Button(parent, name, {0, 0}, {280, 80}, key);
    auto* tab = button->gameObject()->AddComponent<::UI::ButtonSwitcher>();
    tab->Validate();
    return tab;
}

void BuildSwitchPanel(Engine::SceneObject& root) {
    // Sets the size itself instead of calling Screen, which would also put a full-size image on
    // the root. The panel adds only its row of tabs.
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({1920, 1080});
    auto* panel = root.AddComponent<Garage::EquipmentStuffSwitchPanel>();
    // Two tabs of 280 and one gap of 16 take 576, which fits the width of 600. A third tab would
    // need a wider row.
    RectTransform* layout = Rect(rect, "Layout", {0, 470}, {600, 90});
    auto* row = layout->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(16);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    panel->layoutGroup = layout;
    panel->staffButton = Tab(layout, "StaffButton", "garage_staff"_loc);
    panel->equipmentButton = Tab(layout, "EquipmentButton", "equipment"_loc);
}

// A card's frame: a fixed size for the row's layout.
RectTransform* Card(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    // The same size is given twice, here for the rect and below as the preferred size that a
    // layout group reads. Change both together, and check the width against the row in
    // CardsWindow.
    rect->SetSizeDelta({400, 620});
    auto* element = root.AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(400);
    element->SetPreferredHeight(620);
    return rect;
}

// Makes an empty column for property rows. Rows are 40 high with gaps of 6, so four take 178 of
// the 200 available and a fifth would run over. The caller passes the position because the two
// cards have different space above the list.
RectTransform* PropertyList(RectTransform* parent, Vector2 position) {
    RectTransform* list = Rect(parent, "Properties", position, {360, 200});
    auto* column = list->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(6);
    return list;
}

void BuildBuyableItemWidget(Engine::SceneObject& root) {
    RectTransform* rect = Card(root);
    auto* background = root.AddComponent<Engine::Image>();
    background->SetColor({1, 1, 1, 1});
    auto* widget = root.AddComponent<Career::BuyableItemWidget>();
    // The widget keeps the background image so that its own code can reach it later.
    widget->background = background;
    widget->nameLabel = Filled(rect, "Name", {0, 260}, {380, 60}, 32);
    widget->priceLabel = Filled(rect, "Price", {0, 200}, {380, 50}, 28);
    widget->propertiesContent = PropertyList(rect, {0, 30});
    widget->buyButton = Button(rect, "BuyButton", {0, -250}, {320, 90}, "buy"_loc, kBuy);
    // The three markers share one position and size, so they are meant to be shown one at a time;
    // two active together would overlap.
    widget->buyStuff = Look(rect, "Buy", {0, -170}, {360, 40}, "garage_for_sale"_loc);
    widget->boughtStuff = Look(rect, "Bought", {0, -170}, {360, 40}, "garage_bought"_loc);
    widget->soldStuff = Look(rect, "Sold", {0, -170}, {360, 40}, "garage_sold"_loc);
}

void BuildEquipmentWidget(Engine::SceneObject& root) {
    RectTransform* rect = Card(root);
    root.AddComponent<Engine::Image>()->SetColor({0.18f, 0.19f, 0.23f, 1});
    auto* widget = root.AddComponent<Garage::EquipmentWidget>();
    widget->nameLabel = Filled(rect, "Name", {0, 260}, {380, 60}, 32);
    widget->icon = Rect(rect, "Icon", {0, 140}, {160, 160})->gameObject()->AddComponent<Engine::Image>();
    // The list sits lower than on the buyable card to make room for the icon. The icon's lower
    // edge is at 140 - 80 = 60, and the list's upper edge is at -40 + 100 = 60.
    widget->propertiesContent = PropertyList(rect, {0, -40});
    widget->maximumStuff = Look(rect, "Maximum", {0, -230}, {360, 60}, "garage_maximum_level"_loc);
    // The buy button has a parent of its own, and buyStuff refers to that parent, so hiding it
    // takes the button and its label along. It shares its position with the maximum level marker,
    // which can take its place.
    RectTransform* buy = Rect(rect, "Buy", {0, -230}, {360, 110});
    widget->buyStuff = buy->gameObject();
    widget->buyButton = Button(buy, "BuyButton", {0, 0}, {320, 100}, "buy"_loc, kBuy);
    widget->buttonLabel = LabelOf(widget->buyButton.Get());
}

void BuildOneFieldPropertyWidget(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({360, 40});
    // Only the height is preferred, as the column stacks these rows vertically. The title and the
    // value, each 180 wide at -90 and 90, fill the row's 360 exactly.
    auto* element = root.AddComponent<Engine::LayoutElement>();
    element->SetPreferredHeight(40);
    auto* widget = root.AddComponent<::UI::CustomPropertyWidget>();
    widget->titleLabel = Filled(rect, "Title", {-90, 0}, {180, 40}, 22);
    widget->valueLabel = Filled(rect, "Value", {90, 0}, {180, 40}, 22);
}

// A pooled widget's id, template name and build function in one row, so registration and spawn
// nodes use the same data. The plain function pointer accepts any of the build functions above.
struct Pooled {
    ObjectsId id;
    const char* name;
    void (*build)(Engine::SceneObject&);
};

// The middle column holds template names, not types: the widget classes are written with their
// namespaces in this code. A new pooled widget needs only a row here, since both functions below
// loop over the table.
const Pooled kPooledWidgets[] = {
    {ObjectsId::BuyableItemWidget, BuyableItemWidget, BuildBuyableItemWidget},
    {ObjectsId::EquipmentWidget, EquipmentWidget, BuildEquipmentWidget},
    {ObjectsId::OneFieldPropertyWidget, OneFieldPropertyWidget, BuildOneFieldPropertyWidget},
};

}  // namespace

// Lists the windows only; the pooled widgets are reached through SpawnNodes. A new window has to
// be added both here and in RegisterTemplates.
std::vector<std::string> TemplateNames() {
    return {GarageWindow, ChooseGarageWindow, EquipmentStuffSwitchPanel, EquipmentWindow};
}

// Registers without first asking whether a name is known, unlike SpawnNodes.
void RegisterTemplates() {
    Engine::Templates::Register(GarageWindow, BuildGarageWindow);
    Engine::Templates::Register(ChooseGarageWindow, BuildChooseGarageWindow);
    Engine::Templates::Register(EquipmentStuffSwitchPanel, BuildSwitchPanel);
    Engine::Templates::Register(EquipmentWindow, BuildEquipmentWindow);
    for (const Pooled& widget : kPooledWidgets) Engine::Templates::Register(widget.name, widget.build);
}

std::vector<Halcyra::ObjectsSpawnNode> SpawnNodes() {
    std::vector<Halcyra::ObjectsSpawnNode> nodes;
    for (const Pooled& widget : kPooledWidgets) {
        // The check avoids registering a name twice when RegisterTemplates has already run. It
        // must come before Get on the next line, which needs the template to be there.
        if (!Engine::Templates::Has(widget.name)) Engine::Templates::Register(widget.name, widget.build);
        nodes.push_back({widget.name, widget.id, Engine::Templates::Get(widget.name), kPooled});
    }
    return nodes;
}

}  // namespace Boltwick::Game::GarageScreens
