/*
 * Builds the car showroom window as a template: the car's name and price, a panel of stats, the
 * browsing and buying buttons, and a review offer. The main builder adds the window component and
 * fills its fields, while two helpers build the stats panel and the review offer as nested views
 * with components of their own, which the window then points to. Labels with a key are localized,
 * and value labels stay empty until code fills them. RegisterTemplates publishes the builder under
 * the name that TemplateNames returns.
 */
#include "game/scenes/ShowroomScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/scenes/ScreenParts.h"
#include "garage/CarShowroomWindow.h"
#include "garage/CarStatsView.h"
#include "shell/LocalizationExtensions.h"
#include "shell/ReviewPopup.h"

namespace Boltwick::Game::ShowroomScreens {

namespace {

using namespace Boltwick::Localization::Literals;
using Engine::RectTransform;
using Engine::Vector2;

// Same colour as kPanel but with alpha 0, so it draws nothing visible. The panels use 0.9 to keep
// their text readable over the scene.
const Engine::Color kBackground{0.1f, 0.11f, 0.14f, 0.0f};
const Engine::Color kPanel{0.1f, 0.11f, 0.14f, 0.9f};
const Engine::Color kAccent{0.2f, 0.6f, 0.9f, 1.0f};
const Engine::Color kBuy{0.2f, 0.7f, 0.3f, 1.0f};
const Engine::Color kFill{0.95f, 0.65f, 0.1f, 1.0f};

const auto Rect = ScreenParts::Box;

// A text the window fills.
Engine::Text* Value(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
    return ScreenParts::ValueLabel(parent, name, position, size, fontSize);
}

// The colour defaults to kAccent. Buying and rating pass kBuy to stand out.
Engine::Button* Button(Engine::Transform* parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& key, Engine::Color color = kAccent) {
    return ScreenParts::KeyButton(parent, name, position, size, key, color, 28, {16, 8});
}

// All stat bars share one size and one pair of colours, so their lengths can be compared by eye.
Engine::Slider* Bar(Engine::Transform* parent, const char* name, Vector2 position) {
    return ScreenParts::Bar(parent, name, position, {300, 20}, {0.25f, 0.26f, 0.3f, 1.0f}, kFill);
}

// One stat: its title, its value and its bar, on one row.
void StatRow(Engine::Transform* parent, float y, const char* title, const char* value, const char* bar,
             const std::string& key, Engine::Ref<Engine::Text>& valueLabel, Engine::Ref<Engine::Slider>& slider) {
    // The columns fit the 620-wide panel, which reaches 310 each way: title from -370 to -150,
    // value from -150 to -30, bar from -20 to 280. The last two parameters are outputs, references
    // to the view's own fields that are assigned here.
    ScreenParts::KeyLabel(parent, title, {-260, y}, {220, 40}, key, 24);
    valueLabel = Value(parent, value, {-90, y}, {120, 40}, 24);
    slider = Bar(parent, bar, {130, y});
}

// The panel covers x -810 to -190, which keeps the middle of the window clear for the car. Its
// rows are 50 apart, from y 110 down to -90.
Garage::CarStatsView* Stats(Engine::Transform* parent) {
    RectTransform* rect = Rect(parent, "Stats", {-500, -150}, {620, 300});
    rect->gameObject()->AddComponent<Engine::Image>()->SetColor(kPanel);
    auto* view = rect->gameObject()->AddComponent<Garage::CarStatsView>();
    view->driveTypeLabel = Value(rect, "DriveType", {0, 110}, {560, 40}, 26);
    // Mass has no bar, so it is built by hand using StatRow's first two columns, to line up with
    // the rows below.
    ScreenParts::KeyLabel(rect, "MassTitle", {-260, 60}, {220, 40}, "showroom_mass"_loc, 24);
    view->massLabel = Value(rect, "Mass", {-90, 60}, {120, 40}, 24);
    StatRow(rect, 10, "AccelerationTitle", "AccelerationValue", "AccelerationSlider", "showroom_acceleration"_loc,
            view->accelerationValue, view->accelerationSlider);
    StatRow(rect, -40, "MaxSpeedTitle", "MaxSpeedValue", "MaxSpeedSlider", "showroom_max_speed"_loc,
            view->maxSpeedValue, view->maxSpeedSlider);
    StatRow(rect, -90, "ControllsTitle", "ControllsValue", "ControllsSlider", "showroom_controlls"_loc,
            view->controllsValue, view->controllsSlider);
    return view;
}

// The review offer inside the window, hidden until the window shows it.
Review::ReviewPopup* ReviewOffer(Engine::Transform* parent) {
    // Placed to the right of the centre, from x 220 to 780, opposite the stats panel.
    RectTransform* rect = Rect(parent, "ReviewPopup", {500, 150}, {560, 300});
    rect->gameObject()->AddComponent<Engine::Image>()->SetColor(kPanel);
    auto* popup = rect->gameObject()->AddComponent<Review::ReviewPopup>();
    popup->tipLabel = Value(rect, "Tip", {0, 70}, {520, 120}, 24);
    popup->rateButton = Button(rect, "RateButton", {-130, -90}, {230, 70}, "showroom_rate"_loc, kBuy);
    popup->cancelButton = Button(rect, "CancelButton", {130, -90}, {230, 70}, "showroom_later"_loc);
    // Hidden only once its fields are wired. The returned pointer lets the window show it later.
    rect->gameObject()->SetActive(false);
    return popup;
}

// The root is sized to 1920 by 1080, so child positions are offsets within that area.
void BuildCarShowroomWindow(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta({1920, 1080});
    // The car stands in the middle: the window's own background lets it show through.
    root.AddComponent<Engine::Image>()->SetColor(kBackground);
    auto* window = root.AddComponent<Garage::CarShowroomWindow>();

    ScreenParts::KeyLabel(rect, "Title", {0, 480}, {800, 70}, "showroom_title"_loc, 44);
    window->brandNameLabel = Value(rect, "BrandName", {-500, 360}, {600, 50}, 30);
    window->carNameLabel = Value(rect, "CarName", {-500, 300}, {600, 60}, 40);
    ScreenParts::KeyLabel(rect, "PriceTitle", {-600, 220}, {300, 45}, "showroom_price"_loc, 26);
    window->priceLabel = Value(rect, "Price", {-380, 220}, {200, 45}, 30);
    ScreenParts::KeyLabel(rect, "SubscribersTitle", {-600, 160}, {300, 45}, "showroom_subscribers"_loc, 26);
    window->subscribersLabel = Value(rect, "Subscribers", {-380, 160}, {200, 45}, 30);
    // Sits between the previous and next buttons: it spans x -100 to 100, while their inner edges
    // are at -120 and 120.
    window->additionalInfoLabel = Value(rect, "AdditionalInfo", {0, -440}, {200, 50}, 30);
    window->carStatsView = Stats(rect);

    window->backButton = Button(rect, "BackButton", {-820, 480}, {200, 80}, "showroom_back"_loc);
    // The field is mainButton though the object is named BuyButton. Code that looks the object up
    // by name needs the latter.
    window->mainButton = Button(rect, "BuyButton", {700, -280}, {360, 100}, "buy"_loc, kBuy);
    window->previousCarButton = Button(rect, "PreviousCarButton", {-200, -440}, {160, 100}, "showroom_previous"_loc);
    window->nextCarButton = Button(rect, "NextCarButton", {200, -440}, {160, 100}, "showroom_next"_loc);
    // Created last, so it is drawn over the earlier widgets when shown.
    window->reviewPopup = ReviewOffer(rect);
}

}  // namespace

// Must stay in step with the registration below, since a listed name without a builder has nothing
// to create.
std::vector<std::string> TemplateNames() {
    return {CarShowroomWindow};
}

void RegisterTemplates() {
    Engine::Templates::Register(CarShowroomWindow, BuildCarShowroomWindow);
}

}  // namespace Boltwick::Game::ShowroomScreens
