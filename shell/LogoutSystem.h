#pragma once
// Logout and the authentication check of every scene that registers it.
//
// LogoutEvent (the profile window): with an account stored, the device's progress is wiped
// (ClearData) and the logout request sent; whatever it answers, the device is signed out, so a
// new anonymous account is registered, "IsAutoregistrated" becomes true and the login scene is
// loaded (its loading screen stays 3 s longer). A failed registration is logged and ends there.
//
// The check: once the start-up refresh has decided, an account the backend refused has its
// progress wiped and, outside the login scene, the login scene is loaded. In the login scene
// (its controller is registered before this system) only the wipe happens: the controller makes
// the new account and opens the menu itself.
//
// Continuations do nothing once the system was disposed (its scene ended).
#include <memory>

#include "engine/tasks/Task.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AccountEvents.h"

namespace Boltwick::Backend::Systems {

class LogoutSystem : public Halcyra::Managers::SystemBase, public Halcyra::IListen<LogoutEvent> {
public:
    // Starts listening, then starts the authentication check.
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;
    // Starts the logout without waiting for it.
    void handleCallback(LogoutEvent arguments) override;

    // Deletes every preference and the save file and starts the in-memory progress afresh, so no
    // later save of this scene writes the old progress back. The account token is not touched.
    static void ClearData();
    // The login scene, after 0.5 s, its loading screen up 3 s after the load.
    static void LoadLoginScene();

private:
    Engine::Task<void> Logout();
    Engine::Task<void> CheckAuthentication();

    // The scene's own login controller makes the account: the check only wipes.
    bool _loginSceneSignsIn = false;
    // Dropped when the system is disposed; continuations hold it to learn that.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Boltwick::Backend::Systems
