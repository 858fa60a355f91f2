/*
 * Runs the sign-in as a coroutine started on the first frame and left to finish alone. It takes
 * one of two paths to the menu: a confirmed stored account loads it directly, while a new
 * registration sends LoggedinEvent, which this system hears itself and answers with LoadMenu.
 * After each await the shared _alive flag decides whether the coroutine may go on.
 */
#include "shell/UILoginController.h"

#include <exception>
#include <string>

#include "backend/Auth.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "shell/LoadingController.h"
#include "shell/LoginSettings.h"
#include "shell/ScenesId.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Login::Systems {

using Backend::Auth;
using Halcyra::Extensions::EventsExtensions;

void UILoginController::Activate() {
    EventsExtensions::ListenGlobalEvent<LoggedinEvent>(this);
}

void UILoginController::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<LoggedinEvent>(this);
}

// Writes false into the shared flag instead of resetting the pointer, because a suspended SignIn
// holds its own copy and reads the value when it resumes.
void UILoginController::Dispose() {
    SystemBase::Dispose();
    *_alive = false;
}

void UILoginController::OnStart() {
    SignIn().Forget();
}

void UILoginController::handleCallback(LoggedinEvent) {
    LoadMenu();
}

void UILoginController::Show() {
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::RegistrationWindow);
}

Engine::Task<void> UILoginController::RegisterAnonymousAccount() {
    // The account is a local of the coroutine, so its strings stay alive until the registration
    // has finished.
    const AnonymousAccount account = LoginSettings::NewAnonymousAccount();
    auto registration = Auth::Registration(account.email, account.password);
    co_await std::move(registration);
}

void UILoginController::LoadMenu() {
    Loading::LoadingController::Load(static_cast<int>(Loading::ScenesId::Menu), Engine::LoadSceneMode::Single,
                                     0.5f, nullptr, 0.0f);
}

Engine::Task<void> UILoginController::SignIn() {
    // Copied before the first await: afterwards the system may be gone, and reading _alive through
    // this would be invalid.
    const std::shared_ptr<bool> alive = _alive;
    if (Auth::hasToken()) {
        auto state = Auth::GetAuthenticatedState();
        const bool authenticated = co_await std::move(state);
        if (!*alive) co_return;
        // An unconfirmed token is not an end: control falls through to the registration below, as
        // it does with no token.
        if (authenticated) {
            Engine::Log::Info("[UILoginController] the stored account is confirmed");
            LoadMenu();
            co_return;
        }
    }
    try {
        auto registration = RegisterAnonymousAccount();
        co_await std::move(registration);
    } catch (const std::exception& e) {
        // what() names the request and its status, never the body or the credentials.
        Engine::Log::Error(std::string("[UILoginController] the automatic registration failed: ") + e.what());
        co_return;
    }
    if (!*alive) co_return;
    Engine::Log::Info("[UILoginController] a new anonymous account is registered");
    // Saved before the event, since the event's handler starts leaving this scene.
    Framework::Data::Storage::SaveBool(LoginSettings::IsAutoregistratedKey, true);
    EventsExtensions::SendGlobalEvent(this, LoggedinEvent{});
}

}  // namespace Boltwick::Login::Systems
