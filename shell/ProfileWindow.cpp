/*
 * Shows the player's profile and starts the account actions: rename, logout, registration and
 * login. Show fills the widgets from the settings and local storage, begins listening to the
 * rename events and starts a backend read for the daily revenue. A rename is only requested here;
 * the answer comes back as events that unlock the name field and, on refusal, show a hint.
 * Listening lasts from Show to Hide or destruction. The asynchronous parts hold checked references
 * to their labels, so they may finish after the window is gone.
 */
#include "shell/ProfileWindow.h"

#include <exception>
#include <sstream>
#include <string>
#include <utility>

#include "backend/Profile.h"
#include "backend/datamodel/Profile.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaitables.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "shell/AccountEvents.h"
#include "shell/LocalStorage.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LoginSettings.h"
#include "shell/LoginWindow.h"
#include "shell/MenuState.h"
#include "shell/RegistrationWindow.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Profile::UI::Windows {

using namespace Localization::Literals;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

namespace {

// A stream prints a float with up to six significant digits and no padding zeros: 100 gives "100"
// and 12.5 gives "12.5", where std::to_string would give "100.000000".
std::string Decimal(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void SetVisible(Engine::Button* button, bool visible) {
    if (button != nullptr) button->gameObject()->SetActive(visible);
}

// Where closing returns to: the menu's previous state, or the garage without one.
Menu::MenuStates PreviousMenuState() {
    if (Core::Instance() == nullptr) return Menu::MenuStates::Garage;
    auto* state = Core::Get<Menu::DataMenuState>();
    return state != nullptr ? state->PreviousState : Menu::MenuStates::Garage;
}

}  // namespace

// Written as !(target > 0), the test also turns away a negative or NaN target. 150 of 200 gives
// 0.75; a value above the target gives more than 1, since nothing is clamped here.
float ProfileWindow::ExperienceFill(float current, float target) {
    // A level without a target (0) would divide by zero: the bar stays empty.
    if (!(target > 0)) return 0;
    return current / target;
}

void ProfileWindow::ResetKeptState() {
    Save::LocalStorage::Reset();
}

// Listeners are added and never removed here, so this must run once per window; a second run would
// make each click act twice.
void ProfileWindow::Initialize() {
    Base::Initialize();
    if (Core::Instance() != nullptr) {
        auto* data = Core::Get<DataNickname>();
        if (data != nullptr) dataNickname = data->weak_from_this().lock();
    }
    if (auto* button = closeButton.Get()) button->OnClick().AddListener([this] { OnClose(); });
    if (auto* button = logoutButton.Get()) button->OnClick().AddListener([this] { OnLogout(); });
    if (auto* button = registerButton.Get()) button->OnClick().AddListener([this] { OnRegister(); });
    if (auto* button = loginButton.Get()) button->OnClick().AddListener([this] { OnLogin(); });
    if (auto* button = privacyButton.Get())
        button->OnClick().AddListener([] { Engine::Application::OpenURL(Login::LoginSettings::PrivacyPage()); });
    if (auto* field = usernameInputField.Get())
        field->OnEndEdit().AddListener([this](std::string text) { OnNameEdited(text); });
}

void ProfileWindow::Show(std::shared_ptr<ProfileWindowSettings> newSettings, bool animate) {
    Base::Show(newSettings, animate);
    // Without new settings the ones kept by the window are shown; with neither, the level and
    // experience widgets stay as they are.
    const std::shared_ptr<ProfileWindowSettings> shown = newSettings ? newSettings : settings;
    if (auto* field = usernameInputField.Get()) field->SetText(NicknameValue());
    Listen(true);

    // A missing key counts as true, so a player with nothing stored is offered registration and
    // login instead of logout.
    const bool anonymous = Framework::Data::Storage::LoadBool(Login::LoginSettings::IsAutoregistratedKey, true);
    SetVisible(registerButton.Get(), anonymous);
    SetVisible(loginButton.Get(), anonymous);
    SetVisible(logoutButton.Get(), !anonymous);

    if (shown) {
        SetText(levelText.Get(),
                std::to_string(shown->Level) + " " + Localization::LocalizationExtensions::Localize("profile_level"_loc));
        SetText(expText.Get(), Decimal(shown->CurrentExperience));
        SetText(minExpText.Get(), Decimal(shown->MinExperience));
        SetText(maxExpText.Get(), Decimal(shown->MaxExperience));
        if (auto* image = expImage.Get())
            image->SetFillAmount(ExperienceFill(shown->CurrentExperience, shown->MaxExperience));
    }
    // The placeholder stands until the backend answers, and remains if the read fails.
    SetText(revenuePerDayText.Get(), NoRevenue);
    ShowRevenue().Forget();
}

void ProfileWindow::Hide(bool animate) {
    Base::Hide(animate);
    Listen(false);
}

void ProfileWindow::OnDestroy() {
    Listen(false);
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    Base::OnDestroy();
}

// The flag keeps subscriptions paired: two Shows in a row subscribe once, and a Hide followed by
// OnDestroy unsubscribes once.
void ProfileWindow::Listen(bool on) {
    if (on == listening) return;
    listening = on;
    if (on) {
        EventsExtensions::ListenGlobalEvent<Events::UsernameUpdatedEvent>(this);
        EventsExtensions::ListenGlobalEvent<Events::UpdateUsernameExceptionEvent>(this);
    } else {
        EventsExtensions::UnlistenGlobalEvent<Events::UsernameUpdatedEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Events::UpdateUsernameExceptionEvent>(this);
    }
}

// Falls back to asking the Core again when the data held since Initialize has expired or was not
// there yet.
std::string ProfileWindow::NicknameValue() const {
    if (auto data = dataNickname.lock()) return data->Value;
    auto* data = Core::Get<DataNickname>();
    return data != nullptr ? data->Value : std::string();
}

// Unlocks the field that OnNameEdited locked. The stored name is written back, so after a refused
// rename the field shows the old name again.
void ProfileWindow::handleCallback(Events::UsernameUpdatedEvent) {
    if (auto* field = usernameInputField.Get()) {
        field->SetInteractable(true);
        field->SetText(NicknameValue());
    }
}

// The earlier timer is cancelled first; otherwise it would hide the new message after what was
// left of the old wait. The name field stays locked here, because UsernameUpdatedEvent follows a
// refusal too and unlocks it.
void ProfileWindow::handleCallback(Events::UpdateUsernameExceptionEvent arguments) {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    if (auto* hint = hintText.Get()) {
        hint->SetText(arguments.message);
        hint->gameObject()->SetActive(true);
    }
    HideHintLater(cancellationTokenSource->Token()).Forget();
}

Engine::Task<void> ProfileWindow::HideHintLater(Engine::CancellationToken token) {
    // Copied before the wait, so that nothing after it touches the window, which may be destroyed
    // by then.
    Engine::Ref<Engine::Text> hint = hintText;
    try {
        // Unscaled time lets the hint disappear even while the game's time scale is 0.
        co_await Engine::Delay(HintSeconds, Engine::TimeClock::Unscaled, token);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (auto* text = hint.Get()) text->gameObject()->SetActive(false);
}

Engine::Task<void> ProfileWindow::ShowRevenue() {
    // The read is not cancelled with the window. After the wait only this reference is used, and
    // an answer for a destroyed label is dropped.
    Engine::Ref<Engine::Text> label = revenuePerDayText;
    Backend::DataModel::Profile profile;
    // The caller forgets the task and so cannot catch a failure; it is logged and ended here.
    try {
        profile = co_await Backend::Profile::Get<Backend::DataModel::Profile>();
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("[ProfileWindow] the profile could not be read: ") + error.what());
        co_return;
    }
    if (auto* text = label.Get()) text->SetText("+ " + std::to_string(profile.revenue_per_day));
}

void ProfileWindow::OnClose() {
    UIExtensions::HideScreen(this, UIIDs::ProfileWindow);
    EventsExtensions::SendGlobalEvent(this, Menu::SetMenuStateEvent{PreviousMenuState()});
}

// Locks logout and renaming once an account change has begun, so that neither can be started in
// the middle of it.
void ProfileWindow::DisableAccountWidgets() {
    if (auto* button = logoutButton.Get()) button->SetInteractable(false);
    if (auto* field = usernameInputField.Get()) field->SetInteractable(false);
}

void ProfileWindow::OnLogout() {
    DisableAccountWidgets();
    // The kept state is reset before the event goes out, so listeners to the logout no longer find
    // the old player's data.
    ResetKeptState();
    EventsExtensions::SendGlobalEvent(this, Backend::LogoutEvent{});
}

void ProfileWindow::OnRegister() {
    DisableAccountWidgets();
    // The currency panel is hidden while the registration window is up; its CloseAction brings the
    // panel back.
    UIExtensions::HideScreen(this, UIIDs::UserCurrencyPanel);
    auto windowSettings = std::make_shared<Login::UI::Windows::RegistrationWindowSettings>();
    // The actions capture nothing and pass no sender, so they still work if this window is gone
    // when they run.
    windowSettings->CloseAction = [] {
        UIExtensions::HideScreen(nullptr, UIIDs::RegistrationWindow);
        UIExtensions::ShowScreen(nullptr, UIIDs::UserCurrencyPanel);
    };
    // Only a new account makes the kept state another player's.
    windowSettings->SuccessAction = [] { ResetKeptState(); };
    UIExtensions::ShowScreen(this, UIIDs::RegistrationWindow, windowSettings);
}

void ProfileWindow::OnLogin() {
    DisableAccountWidgets();
    UIExtensions::HideScreen(this, UIIDs::UserCurrencyPanel);
    auto windowSettings = std::make_shared<Login::UI::Windows::LoginWindowSettings>();
    windowSettings->CloseAction = [] {
        UIExtensions::HideScreen(nullptr, UIIDs::LoginWindow);
        UIExtensions::ShowScreen(nullptr, UIIDs::UserCurrencyPanel);
    };
    // As with registration, only success drops the kept state; closing the login window without
    // logging in keeps it.
    windowSettings->SuccessAction = [] { ResetKeptState(); };
    UIExtensions::ShowScreen(this, UIIDs::LoginWindow, windowSettings);
}

// Ending an edit without a change sends nothing, and an emptied field is put back to the current
// name. For any other text the field is locked before the event is sent, so that an answer
// arriving during the send can unlock it; in the reverse order the field would stay locked.
void ProfileWindow::OnNameEdited(const std::string& text) {
    const std::string current = NicknameValue();
    if (text == current) return;
    auto* field = usernameInputField.Get();
    if (text.empty()) {
        if (field != nullptr) field->SetText(current);
        return;
    }
    if (field != nullptr) field->SetInteractable(false);
    EventsExtensions::SendGlobalEvent(this, Events::UpdateUsernameEvent{text});
}

}  // namespace Boltwick::Profile::UI::Windows
