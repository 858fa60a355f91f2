/*
 * Signs in with typed credentials and hands over to the registration window. Do locks the window
 * and starts the request, which ends in OnLoggedIn or OnRefused. Success goes through a reload of
 * the login scene; a refusal unlocks the buttons for another try.
 */
#include "shell/LoginWindow.h"

#include <string>
#include <utility>

#include "backend/Auth.h"
#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Wire.h"
#include "framework/storage/Storage.h"
#include "shell/LoadingController.h"
#include "shell/LoginSettings.h"
#include "shell/RegistrationWindow.h"
#include "shell/ScenesId.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Login::UI::Windows {

using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;
namespace DM = Backend::DataModel;

// The listeners capture this and add up, so wiring twice would send two requests for one click.
void LoginWindow::Initialize() {
    AccountWindow::Initialize();
    WireCommon();
    if (auto* button = loginButton.Get()) button->OnClick().AddListener([this] { ReLogin(); });
    if (auto* button = registrationButton.Get())
        button->OnClick().AddListener([this] { OpenRegistration(); });
}

void LoginWindow::ReLogin() {
    SetButtonsInteractable(false);
    // No logout first: the anonymous account's credentials exist nowhere, so it is given up only
    // once the backend has accepted the typed ones (Login replaces the token then).
    Do([](std::string email, std::string password) {
        return Backend::Auth::Login(std::move(email), std::move(password));
    });
}

// Returns while the request is still running; the outcome arrives only through the two callbacks.
// The operation receives the e-mail and password when RunRequest calls it.
void LoginWindow::Do(AccountOperation operation) {
    SetCanvasInteractable(false);
    SetButtonsInteractable(false);
    RunRequest(
        std::move(operation), [this] { OnLoggedIn(); },
        [this](std::exception_ptr failure) { OnRefused(failure); })
        .Forget();
}

// The flag is stored before the scene load starts, so that what runs after the reload finds the
// account marked as a typed one. SuccessAction comes before the load and Close, while this window
// and its settings are still in use.
void LoginWindow::OnLoggedIn() {
    Framework::Data::Storage::SaveBool(LoginSettings::IsAutoregistratedKey, false);
    SetButtonsInteractable(true);
    if (this->settings && this->settings->SuccessAction) this->settings->SuccessAction();
    // The login scene confirms the new token and opens the menu under it.
    Loading::LoadingController::Load(static_cast<int>(Loading::ScenesId::Login),
                                     Engine::LoadSceneMode::Single, 0.5f, nullptr, 0.0f);
    Close();
}

// The lambda fills refusal from the response body. Messages are shown only when ReadRefusal
// returns true, so a failure it does not accept as a refusal never shows an empty set here.
void LoginWindow::OnRefused(const std::exception_ptr& failure) {
    SetButtonsInteractable(true);
    DM::Auth::Error::Login refusal;
    if (ReadRefusal(failure, "LoginWindow",
                    [&](const std::string& body) { refusal = DM::FromJson<DM::Auth::Error::Login>(body); }))
        ShowMessages(refusal.email, refusal.non_field_errors, false);
}

// Carries the typed e-mail and password over, so the player need not enter them again. The local
// settings hide the member of the same name, hence this->settings for the window's own.
void LoginWindow::OpenRegistration() {
    UIExtensions::HideScreen(this, UIIDs::UserCurrencyPanel);
    UIExtensions::HideScreen(this, UIIDs::LoginWindow);
    auto settings = std::make_shared<RegistrationWindowSettings>();
    settings->email = Email();
    settings->password = Password();
    if (this->settings) settings->SuccessAction = this->settings->SuccessAction;
    // Captures nothing and passes nullptr as the caller, because it runs later, when this window
    // is already hidden and may be gone.
    settings->CloseAction = [] {
        UIExtensions::HideScreen(nullptr, UIIDs::RegistrationWindow);
        UIExtensions::ShowScreen(nullptr, UIIDs::UserCurrencyPanel);
    };
    UIExtensions::ShowScreen(this, UIIDs::RegistrationWindow, settings);
}

}  // namespace Boltwick::Login::UI::Windows
