// The toasts: every event kind the info notices turn into a toast, with the rows that show
// nothing, and how long the panel stays up (two toasts in a row, the shortest durations, its own
// button), read through the engine's text view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "NotificationsTestScene.h"
#include "career/model/CareerEvents.h"
#include "career/model/Employer.h"
#include "career/model/GameVideoEvents.h"
#include "career/model/LevelData.h"
#include "engine/core/Scene.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageEquipment.h"
#include "garage/model/ScriptableCar.h"
#include "shell/InfoNotificationPanel.h"
#include "shell/NotificationPanel.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningEvents.h"

namespace NotificationsTesting {
namespace {

using namespace Boltwick;
using Notifications::ShowInfoNotificationEvent;

// A null brand skips the assignment, so the car keeps whatever brand a new ScriptableCar starts
// with. The toast then has an empty word in its place, as in "The  R6 is yours!" with two spaces.
std::shared_ptr<Garage::ScriptableCar> Car(const char* name, const char* brand) {
    auto car = std::make_shared<Garage::ScriptableCar>();
    car->carName = name;
    if (brand != nullptr) {
        auto b = std::make_shared<Garage::ScriptableBrand>();
        b->name = brand;
        car->brand = b;
    }
    return car;
}

std::shared_ptr<Tuning::StatsTuningPart> RustRemover() {
    return std::make_shared<Tuning::StatsTuningPart>(46, "part_body_rust_clean_1", "", Engine::Ref<Engine::Sprite>(),
                                                     Tuning::TuningType::Body, false, false, false, 30, 150, 1, false,
                                                     0, 0, 0, 1, 5);
}

class InfoNotifications : public NotificationsScene {};

// Runs one scene through a table: a row sends an event, then checks the toast request it leads to
// and what the panel shows. The event objects are built once and shared by the rows; the lambdas
// may capture them by reference because they run inside this test.
TEST_F(InfoNotifications, EachEventKindShowsItsToastAndTheOthersShowNothing) {
    Start();
    const auto rook = Car("car_rook_r6", "brand_rook");
    // Key 11 ties a finished tuning job to this car: ItemReadyEvent{11, ...} finds the Rook R6,
    // while 99 matches no entry and leaves the name words blank.
    Core::Get<Garage::DataCars>()->Owned.Add(11, rook);
    // The level is 7 while the level-up row sends LevelUpEvent{1}, so the "level 7" in its toast
    // can come from DataLevel but not from the event.
    Core::Get<Career::DataLevel>()->Level.SetValue(7);
    const auto lifter = std::make_shared<Garage::GarageEquipment>(
        1, "equipment_lifter_1", "", Engine::Ref<Engine::Sprite>(), false, 0, 0, false, true,
        Garage::GarageEquipmentType::Lifters, 2, true, false, 0, 0, 0, 0, 0);
    const auto shed = std::make_shared<Garage::Garage>(1, "garage_0", "", 0, 0, false, true, false, 6, 4, 2, 3, 1, 1,
                                                       1, 1);
    const auto mechanic = std::make_shared<Career::Employer>(
        1, 0.0f, ObjectsId::None, "employee_car_mechanic_1", "", Career::EmployerSpecialization::CarMechanic,
        Engine::Ref<Engine::Sprite>(), false, 3000, 6, false, 10, 10, 10, 10, 0, 0);
    // Serves twice: as the video named in the shooting and editing toasts, and as a non-null item
    // of the wrong type for a purchase and a tuning job, both of which must pass without a toast.
    const auto video = videos[3];
    using Career::CurrencyType;
    const struct Row {
        const char* what;
        std::function<void()> send;
        // Empty: no toast.
        std::string title;
        // Compared to the letter, spaces included: with no car found the tuning text reads "of the
        // is done", with three spaces around the missing brand and model.
        std::string message;
        // Rows that name no icon expect this one; the two money shortages ask for CrossCircleIcon
        // instead. A row that expects no toast leaves the value unread.
        SpriteAssetsId icon = SpriteAssetsId::DoneCircleIcon;
    } rows[] = {
        {"soft money short", [] { Send(Career::NotEnoughMoneyEvent{CurrencyType::Soft, 5000, 1200}); },
         "Not enough money", "You need 5000, you have 1200.", SpriteAssetsId::CrossCircleIcon},
        {"hard money short", [] { Send(Career::NotEnoughMoneyEvent{CurrencyType::Hard, 30, 4}); }, "Not enough gold",
         "You need 30 gold, you have 4.", SpriteAssetsId::CrossCircleIcon},
        {"a car", [&] { Send(Career::ProductBuyedEvent{rook, false}); }, "New car", "The Rook R6 is yours!"},
        {"a car without a brand", [] { Send(Career::ProductBuyedEvent{Car("car_rook_r6", nullptr), false}); },
         "New car", "The  R6 is yours!"},
        {"equipment", [&] { Send(Career::ProductBuyedEvent{lifter, false}); }, "New equipment",
         "You got Lifter, level 1 (level 2)."},
        {"a garage", [&] { Send(Career::ProductBuyedEvent{shed, false}); }, "New garage",
         "Your new garage has 3 car places."},
        {"an employee", [&] { Send(Career::ProductBuyedEvent{mechanic, false}); }, "New employee",
         "Mechanic Apprentice mechanic joined the team."},
        {"a tuning item", [] { Send(Career::ProductBuyedEvent{RustRemover(), false}); }, "New part",
         "Rust remover I is in your inventory."},
        {"a purchase without notification", [&] { Send(Career::ProductBuyedEvent{rook, true}); }, "", ""},
        {"no product", [] { Send(Career::ProductBuyedEvent{nullptr, false}); }, "", ""},
        {"a product of another kind", [&] { Send(Career::ProductBuyedEvent{video, false}); }, "", ""},
        {"a level-up shows the level reached", [] { Send(Career::LevelUpEvent{1}); }, "New level",
         "Congratulations! You reached level 7."},
        {"a tuning job on an owned car", [] { Send(Tuning::ItemReadyEvent{11, 3, RustRemover()}); },
         "Tuning finished", "Rust remover I of the Rook R6 is done."},
        {"a tuning job on a car nobody owns", [] { Send(Tuning::ItemReadyEvent{99, 3, RustRemover()}); },
         "Tuning finished", "Rust remover I of the   is done."},
        {"a finished item that is no tuning item", [&] { Send(Tuning::ItemReadyEvent{11, 3, video}); }, "", ""},
        {"a shooting done", [&] { Send(ContentMaking::GameVideoShootingDoneEvent{video}); }, "Shooting finished",
         "\"Painting a car at home\" is ready for editing."},
        {"an editing done", [&] { Send(ContentMaking::GameVideoEditingDoneEvent{video}); }, "Editing finished",
         "\"Painting a car at home\" is ready to be published."},
        {"a shooting done without a video", [] { Send(ContentMaking::GameVideoShootingDoneEvent{nullptr}); }, "", ""},
    };
    // The loop steps no frame between rows, so an earlier toast may still be on the panel. Rows
    // that expect nothing therefore look at the recorded requests and not at the visible text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Toasts().clear();
        row.send();
        if (row.title.empty()) {
            EXPECT_TRUE(Toasts().empty());
            continue;
        }
        ASSERT_EQ(Toasts().size(), 1u);
        const ShowInfoNotificationEvent& toast = Toasts()[0];
        EXPECT_EQ(toast.Title, row.title);
        EXPECT_EQ(toast.Message, row.message);
        ASSERT_NE(toast.Icon.Get(), nullptr);
        EXPECT_EQ(toast.Icon->Name(), IconName(row.icon));
        // Zero is passed on as it is; the panel turns it into four seconds, as the duration test
        // below shows.
        EXPECT_EQ(toast.Duration, 0.0f) << "the default duration";
        // The panel shows it.
        EXPECT_NE(Visible().find(row.title + " | " + row.message), std::string::npos) << Visible();
    }
}

// Steps whole frames of game time until `seconds` more have passed.
void Play(Engine::Testing::SteppedLoop& loop, float seconds) {
    // Adding a half before the cast rounds to the nearest frame. Plain truncation would lose a
    // frame whenever the division falls just short of a whole number: 59.999 gives 60 here, not
    // 59.
    const int frames = static_cast<int>(seconds / Engine::Testing::SteppedLoop::kFrame + 0.5f);
    loop.Frames(frames);
}

TEST_F(InfoNotifications, ALaterToastReplacesTheShownOneAndRestartsItsTime) {
    Start();
    Send(ShowInfoNotificationEvent{"First", "one", {}, 0});
    Play(loop, 1);
    EXPECT_EQ(Visible(), "First | one");
    Send(ShowInfoNotificationEvent{"Second", "two", {}, 0});
    EXPECT_EQ(Visible(), "Second | two");
    // Now 4.9 s after the first toast and 3.9 s after the second: a hide left over from the first
    // would have struck at 4.0 s and emptied the panel.
    Play(loop, 3.9f);
    EXPECT_EQ(Visible(), "Second | two") << "4 s from the second toast, not from the first";
    Play(loop, 0.2f);
    EXPECT_EQ(Visible(), "");
}

TEST_F(InfoNotifications, DurationsUpToThreeTenthsTakeTheDefaultFourSeconds) {
    Start();
    const struct {
        float duration;
        // Seconds for which the panel is expected to stay up. The border is inclusive: 0.3 still
        // falls back to 4 s, while 0.31 is taken as given. A negative duration counts as too
        // short, not as an error.
        float shownFor;
    } cases[] = {{0.0f, 4.0f}, {0.3f, 4.0f}, {-2.0f, 4.0f}, {0.31f, 0.31f}, {2.5f, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Send(ShowInfoNotificationEvent{"Toast", "text", {}, c.duration});
        // Looks 0.1 s before and 0.1 s after the expected end; for 0.31 s that is at 0.21 s and
        // 0.41 s. The panel is hidden again when a case ends, so the next one starts from an empty
        // screen.
        Play(loop, c.shownFor - 0.1f);
        EXPECT_EQ(Visible(), "Toast | text");
        Play(loop, 0.2f);
        EXPECT_EQ(Visible(), "");
    }
}

TEST_F(InfoNotifications, ThePanelShowsTheIconOnlyWhenGivenAndItsButtonHidesItAtOnce) {
    Start();
    Send(ShowInfoNotificationEvent{"With", "icon", Engine::Ref<Engine::Sprite>(library->Nodes[0].Sprite), 0});
    auto* panel = Engine::Find::FirstOfType<Notifications::InfoNotificationPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->icon->gameObject()->ActiveSelf());
    EXPECT_EQ(panel->icon->GetSprite(), library->Nodes[0].Sprite.Get());
    // The first toast switched the icon object on, so this one has to switch it off again, or the
    // old sprite would stay beside the new text.
    Send(ShowInfoNotificationEvent{"Without", "icon", {}, 0});
    EXPECT_FALSE(panel->icon->gameObject()->ActiveSelf());

    // The whole strip is the panel's button.
    std::string strip;
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Kind == "button") strip = entry.Path;
    ASSERT_FALSE(strip.empty()) << Engine::UITextView::Describe();
    Click(strip);
    EXPECT_EQ(Visible(), "");
    // The pending hide of the toast finds the panel hidden already.
    Play(loop, 4.5f);
    EXPECT_EQ(Visible(), "");
    // Being closed by its button, and then meeting the pending hide, must not keep the panel from
    // opening for a later toast.
    Send(ShowInfoNotificationEvent{"Again", "shown", {}, 0});
    EXPECT_EQ(Visible(), "Again | shown");
}

TEST_F(InfoNotifications, TheNoticePanelsButtonRunsItsActionAndThenHidesIt) {
    Start();
    int runs = 0;
    // Set from inside the action by reading the screen at that moment: true proves that the panel
    // was still up with its three texts, so the hiding comes after the action.
    bool shownWhileRunning = false;
    auto settings = std::make_shared<Notifications::NotificationPanelSettings>();
    settings->Title = "Title";
    settings->Message = "Message";
    settings->ButtonText = "Go";
    settings->Action = [&] {
        ++runs;
        shownWhileRunning = Visible() == "Title | Message | Go";
    };
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::NotificationPanel, settings);
    EXPECT_EQ(Visible(), "Title | Message | Go");
    auto* panel = Engine::Find::FirstOfType<Notifications::NotificationPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->icon->gameObject()->ActiveSelf()) << "no icon given";
    Click("UICanvas/Panels/Important/NotificationPanel/Button");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shownWhileRunning) << "the action runs first";
    EXPECT_EQ(Visible(), "");
}

}  // namespace
}  // namespace NotificationsTesting
