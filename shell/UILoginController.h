#pragma once
// The login scene's sign-in: on the scene's first frame it keeps the stored account when the
// start-up refresh confirmed it, or registers a new anonymous account (generated e-mail and
// password, kept nowhere: only the token the registration answers is stored), then opens the
// menu. A failed registration is logged (never with the password) and ends the sign-in for
// this visit of the scene.
//
// Its continuations do nothing once the system was disposed (its scene ended): no event reaches
// the next scene's bus and no second load starts.
#include <memory>

#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AccountEvents.h"

namespace Boltwick::Login::Systems {

class UILoginController : public Halcyra::Managers::SystemBase,
                          public Halcyra::IStart,
                          public Halcyra::IListen<LoggedinEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;
    // Starts the sign-in without waiting for it.
    void OnStart() override;
    // Opens the menu.
    void handleCallback(LoggedinEvent arguments) override;
    // Opens the registration window without settings; nothing calls it.
    void Show();

    // Registers a new anonymous account (LoginSettings::NewAnonymousAccount); fails as
    // Auth::Registration does. The logout makes its new account the same way.
    static Engine::Task<void> RegisterAnonymousAccount();
    // The one load of the menu: after 0.5 s, without an end delay.
    static void LoadMenu();

private:
    Engine::Task<void> SignIn();

    // Dropped when the system is disposed; continuations hold it to learn that.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Boltwick::Login::Systems
