/*
 * Maps a menu state to a window. Both entry points, the first frame and SetMenuStateEvent, lead to
 * OnStateChanged, which gathers settings from the Core's data components and sends window events.
 * Back buttons close the circle: their actions send a new SetMenuStateEvent instead of opening a
 * window directly, so the other listeners of the state hear of the move too. A missing data
 * component does not stop a window; its settings keep their defaults.
 */
#include "shell/UIMenuController.h"

#include <memory>
#include <utility>

#include "career/model/CareerWindowsSettings.h"
#include "career/model/DataEmployers.h"
#include "career/model/DataShop.h"
#include "career/model/ExperienceData.h"
#include "career/model/LeaderboardData.h"
#include "career/model/LevelData.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageWindowSettings.h"
#include "racing/model/TrackWindowsSettings.h"
#include "shell/ProfileWindow.h"
#include "shell/SceneDataComponents.h"
#include "ui_framework/glue/UIEvents.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"

namespace Boltwick::Menu::Systems {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using ::UI::UIIDs;

namespace {

void HideAllWindows() {
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::HideAllWindowsEvent{});
}

// Settings may be null for windows opened without any, such as Settings and CarShowroom. Ownership
// moves into the event, so a caller that passes its pointer with std::move must not use it
// afterwards.
void ShowWindow(UIIDs id, std::shared_ptr<Halcyra::UI::IScreenSettings> settings) {
    EventsExtensions::SendGlobalEvent(nullptr,
                                      Boltwick::UI::ShowWindowEvent{::UI::ScreenId(id), std::move(settings), false});
}

// A back button's action: asks the menu for that state when pressed.
std::function<void()> BackTo(MenuStates state) {
    // The state is captured by value, so the action stays valid after the settings' builder has
    // returned and does not depend on this controller's lifetime.
    return [state] { EventsExtensions::SendGlobalEvent(nullptr, SetMenuStateEvent{state}); };
}

}  // namespace

void UIMenuController::Activate() {
    EventsExtensions::ListenGlobalEvent<SetMenuStateEvent>(this);
}

void UIMenuController::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SetMenuStateEvent>(this);
}

void UIMenuController::OnStart() {
    // Needed because the starting state is already set and no event announces it to this system.
    if (const auto* data = Core::Get<DataMenuState>()) OnStateChanged(data->State.Value());
}

void UIMenuController::handleCallback(SetMenuStateEvent arguments) {
    // Uses the event's value and not DataMenuState, which still holds the old state at this point.
    OnStateChanged(arguments.Value);
}

void UIMenuController::OnStateChanged(MenuStates newState) {
    switch (newState) {
        case MenuStates::Garage:
            OpenGarage();
            return;
        case MenuStates::Settings:
            ShowWindow(UIIDs::SettingsWindow, nullptr);
            return;
        case MenuStates::ChooseTrack: {
            HideAllWindows();
            auto settings = std::make_shared<Game::ChooseTrackWindowSettings>();
            if (const auto* tracks = Core::Get<Game::DataTracks>()) settings->Tracks = tracks->Tracks;
            // Back steps are fixed here, not taken from history: LeaderBoard leads to ChooseTrack,
            // that to TracksPacks, and that to Garage, whichever way the player came.
            settings->BackButtonAction = BackTo(MenuStates::TracksPacks);
            ShowWindow(UIIDs::ChooseTrackWindow, std::move(settings));
            return;
        }
        case MenuStates::Employers: {
            HideAllWindows();
            auto settings = std::make_shared<Career::EmployersWindowSetting>();
            if (const auto* employers = Core::Get<Career::DataEmployers>()) settings->Employers = employers->All;
            settings->BackAction = BackTo(MenuStates::Garage);
            ShowWindow(UIIDs::EmployersWindow, std::move(settings));
            return;
        }
        case MenuStates::LeaderBoard: {
            HideAllWindows();
            auto settings = std::make_shared<Career::LeaderboardWindowSetting>();
            if (const auto* records = Core::Get<Career::DataLeaderboardRecords>()) {
                settings->WeekRecords = records->Week;
                settings->GlobalRecords = records->All;
            }
            settings->BackAction = BackTo(MenuStates::ChooseTrack);
            ShowWindow(UIIDs::LeaderboardWindow, std::move(settings));
            return;
        }
        case MenuStates::CarShowroom:
            HideAllWindows();
            ShowWindow(UIIDs::CarShowroomWindow, nullptr);
            return;
        // The shop returns to wherever it was opened from, so its back action reads PreviousState
        // instead of naming a fixed state. It is also the one window here shown through
        // UIExtensions::ShowScreen and not through ShowWindowEvent.
        case MenuStates::Shop: {
            HideAllWindows();
            auto settings = std::make_shared<Career::ShopWindowSettings>();
            if (const auto* shop = Core::Get<Career::DataShop>()) settings->Products = shop->Products;
            // Read when pressed: by then the menu has moved to Shop and PreviousState is where it came from.
            settings->BackAction = [] {
                const auto* data = Core::Get<DataMenuState>();
                // Without the data component the request is for None, which reaches the default
                // branch of OnStateChanged and only closes the windows.
                const MenuStates previous = data != nullptr ? data->PreviousState : MenuStates::None;
                EventsExtensions::SendGlobalEvent(nullptr, SetMenuStateEvent{previous});
            };
            ::UI::Extensions::UIExtensions::ShowScreen(this, UIIDs::ShopWindow, std::move(settings));
            return;
        }
        // The numbers are copied when the window opens: with Experience 120 and TargetExperience
        // 300 the settings carry 0, 120 and 300. Later changes do not reach these settings;
        // applying the state again builds new ones.
        case MenuStates::Profile: {
            auto settings = std::make_shared<Profile::UI::Windows::ProfileWindowSettings>();
            if (const auto* level = Core::Get<Career::DataLevel>()) settings->Level = level->Level.Value();
            settings->MinExperience = 0;
            if (const auto* experience = Core::Get<Career::DataExperience>()) {
                settings->CurrentExperience = experience->Experience.Value();
                settings->MaxExperience = experience->TargetExperience.Value();
            }
            ShowWindow(UIIDs::ProfileWindow, std::move(settings));
            return;
        }
        // UINotificationsSystem hears the same event and shows the popup. Returning without hiding
        // leaves the current screen beneath it; falling into the default branch would close that
        // screen.
        case MenuStates::Notifications:
            return;
        case MenuStates::TracksPacks: {
            HideAllWindows();
            auto settings = std::make_shared<Game::TracksPacksWindowSettings>();
            if (const auto* tracks = Core::Get<Game::DataTracks>()) settings->Packs = tracks->TracksPacks;
            settings->BackButtonAction = BackTo(MenuStates::Garage);
            ShowWindow(UIIDs::TracksPacksWindow, std::move(settings));
            return;
        }
        // None lands here as well, as does a state added to the enum without a case of its own.
        default:
            // Tuning, garages, equipment, wheels, the video screens: their own systems open them.
            HideAllWindows();
            return;
    }
}

// Makes sure a car is selected before the garage window opens, because the window's settings carry
// that car's instance id.
void UIMenuController::OpenGarage() {
    HideAllWindows();
    auto* car = Core::Get<Garage::DataCar>();
    const auto* cars = Core::Get<Garage::DataCars>();
    // Steps in only when no car is selected, so an existing choice is kept. The count check comes
    // before PairAt(0), which needs at least one owned car; with none owned the selection stays
    // empty.
    if (car != nullptr && car->Car.Value() == nullptr && cars != nullptr && cars->Owned.Count() > 0) {
        const auto [instanceId, firstOwned] = cars->Owned.PairAt(0);
        // The id is written before the car, so code that reacts to SetValue finds the two already
        // matching.
        car->InstanceId = instanceId;
        car->Car.SetValue(firstOwned);
    }
    // Built after the selection above so that it carries the new id; without DataCar the id is 0.
    auto settings = std::make_shared<Garage::GarageWindowSettings>(car != nullptr ? car->InstanceId : 0);
    settings->SetPriority(Halcyra::UI::WindowPriority::Foreground);
    settings->SetDontHideIfNotForeground(true);
    settings->SetIsPopup(false);
    ShowWindow(UIIDs::GarageWindow, std::move(settings));
}

}  // namespace Boltwick::Menu::Systems
