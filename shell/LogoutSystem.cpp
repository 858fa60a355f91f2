/*
 * Moves the device from one account to a new anonymous one. A LogoutEvent starts Logout, which
 * wipes local data, signs out, registers the new account and reloads the login scene. Activation
 * separately checks the stored sign-in and wipes the data when it does not hold. Both run as
 * coroutines that can outlast the system, so they share the _alive flag with Dispose.
 */
#include "shell/LogoutSystem.h"

#include <exception>
#include <string>

#include "backend/Auth.h"
#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "shell/LoadingController.h"
#include "shell/LocalStorage.h"
#include "shell/LoginSettings.h"
#include "shell/ScenesId.h"
#include "shell/UILoginController.h"

namespace Boltwick::Backend::Systems {

using Halcyra::Extensions::EventsExtensions;
using Login::Systems::UILoginController;

void LogoutSystem::Activate() {
    SystemBase::Activate();
    EventsExtensions::ListenGlobalEvent<LogoutEvent>(this);
    // Must be known before CheckAuthentication starts, which reads it to decide whether to load
    // the login scene. Where UILoginController is present, that scene is already running.
    _loginSceneSignsIn = Halcyra::Core::Get<UILoginController>() != nullptr;
    CheckAuthentication().Forget();
}

void LogoutSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<LogoutEvent>(this);
}

// Coroutines still waiting hold their own reference to the flag, so they can read it after this
// object is destroyed and stop.
void LogoutSystem::Dispose() {
    SystemBase::Dispose();
    *_alive = false;
}

void LogoutSystem::handleCallback(LogoutEvent) {
    Logout().Forget();
}

// A save file that cannot be deleted is logged and does not stop the reset, so the old account's
// record still leaves memory.
void LogoutSystem::ClearData() {
    Engine::Preferences::DeleteAll();
    try {
        Framework::Data::Storage::Clear();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[LogoutSystem] the save file could not be deleted: ") + e.what());
    }
    Save::LocalStorage::Reset();
}

void LogoutSystem::LoadLoginScene() {
    Loading::LoadingController::Load(static_cast<int>(Loading::ScenesId::Login),
                                     Engine::LoadSceneMode::Single, 0.5f, nullptr, 3.0f);
}

Engine::Task<void> LogoutSystem::Logout() {
    const std::shared_ptr<bool> alive = _alive;
    // Without a token there is nothing to sign out of or wipe, and the flow goes straight to
    // registration.
    if (Auth::hasToken()) {
        ClearData();
        try {
            auto logout = Auth::Logout();
            co_await std::move(logout);
        } catch (const std::exception& e) {
            // Auth signs the device out whatever the answer: without a new account every later
            // request would wait for a token for ever.
            Engine::Log::Warning(std::string("[LogoutSystem] the logout request failed (") + e.what() +
                                 "); signed out on this device all the same");
        }
        // After each wait the flag is tested before going on; here it also keeps a disposed system
        // from registering an account.
        if (!*alive) co_return;
    }
    try {
        auto registration = UILoginController::RegisterAnonymousAccount();
        co_await std::move(registration);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[LogoutSystem] the new anonymous account could not be registered: ") +
                           e.what());
        // Without an account the login scene is not loaded, and the player stays in the current
        // scene.
        co_return;
    }
    if (!*alive) co_return;
    // Written after ClearData, so that the wipe of stored data cannot remove it.
    Framework::Data::Storage::SaveBool(Login::LoginSettings::IsAutoregistratedKey, true);
    LoadLoginScene();
}

Engine::Task<void> LogoutSystem::CheckAuthentication() {
    const std::shared_ptr<bool> alive = _alive;
    auto state = Auth::GetAuthenticatedState();
    const bool authenticated = co_await std::move(state);
    // The flag is read first, and through the local copy, since the members may no longer exist
    // after the wait.
    if (!*alive || authenticated) co_return;
    ClearData();
    // In the login scene itself a load would only restart the sign-in that UILoginController is
    // there to do.
    if (!_loginSceneSignsIn) LoadLoginScene();
}

}  // namespace Boltwick::Backend::Systems
