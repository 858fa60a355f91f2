/*
 * Runs a registration from the button press to its outcome. The press hands Do a backend call, Do
 * locks the canvas and starts the request, and the request ends in OnRegistered or OnRefused. The
 * other way out is OpenLogin, which moves to the login window with what was typed so far.
 */
#include "shell/RegistrationWindow.h"

#include <string>
#include <utility>

#include "backend/Auth.h"
#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Wire.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "shell/AccountEvents.h"
#include "shell/LoadingController.h"
#include "shell/LoginSettings.h"
#include "shell/LoginWindow.h"
#include "shell/ScenesId.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Login::UI::Windows {

using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;
namespace DM = Backend::DataModel;

void RegistrationWindow::Initialize() {
    AccountWindow::Initialize();
    WireCommon();
    if (auto* button = registrationButton.Get())
        button->OnClick().AddListener([this] {
            Do([](std::string email, std::string password) {
                return Backend::Auth::Registration(std::move(email), std::move(password));
            });
        });
    if (auto* button = loginButton.Get()) button->OnClick().AddListener([this] { OpenLogin(); });
}

void RegistrationWindow::Do(AccountOperation operation) {
    // The lock comes before the request starts, so a second press cannot send the same
    // registration again.
    SetCanvasInteractable(false);
    RunRequest(
        std::move(operation), [this] { OnRegistered(); },
        [this](std::exception_ptr failure) { OnRefused(failure); })
        .Forget();
}

void RegistrationWindow::OnRegistered() {
    // The flag is cleared before the login scene loads, so code running there already finds this
    // account marked as not autoregistered.
    Framework::Data::Storage::SaveBool(LoginSettings::IsAutoregistratedKey, false);
    SetButtonsInteractable(true);
    // The opener's action comes before the event and the load, so listeners and the new scene meet
    // the state it leaves behind.
    if (this->settings && this->settings->SuccessAction) this->settings->SuccessAction();
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, LoggedinEvent{});
    Loading::LoadingController::Load(static_cast<int>(Loading::ScenesId::Login),
                                     Engine::LoadSceneMode::Single, 0.5f, nullptr, 0.0f);
}

void RegistrationWindow::OnRefused(const std::exception_ptr& failure) {
    DM::Auth::Error::Registration refusal;
    // The lambda fills refusal from the response body, and the messages are shown only when
    // ReadRefusal reports true.
    if (ReadRefusal(failure, "RegistrationWindow", [&](const std::string& body) {
            refusal = DM::FromJson<DM::Auth::Error::Registration>(body);
        }))
        ShowMessages(refusal.email, refusal.password1, true);
}

void RegistrationWindow::OpenLogin() {
    auto settings = std::make_shared<LoginWindowSettings>();
    settings->email = Email();
    settings->password = Password();
    // The local settings hides the member of the same name, hence this->; passing the action on
    // lets a login from here finish as a registration would.
    if (this->settings) settings->SuccessAction = this->settings->SuccessAction;
    UIExtensions::ShowScreen(this, UIIDs::LoginWindow, settings);
}

}  // namespace Boltwick::Login::UI::Windows
