#pragma once
// The registration window (screen RegistrationWindow, 24): makes a new account of the typed
// e-mail and password. A success announces the new account and reloads the login scene; the
// window stays open until the load ends it. A refusal shows the backend's messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "shell/AccountWindow.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Login::UI::Windows {

class RegistrationWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }

    // Run by the close button; may be empty (the button then does nothing).
    std::function<void()> CloseAction;
    // Run once the backend accepted the account, before the login scene reloads; may be empty.
    // Passed on to the login window when this one opens it.
    std::function<void()> SuccessAction;
    std::string email;
    std::string password;
};

class RegistrationWindow : public AccountWindow<RegistrationWindowSettings> {
public:
    RegistrationWindow() = default;
    RegistrationWindow(const RegistrationWindow&) = default;

    // Editor-set.
    Engine::Ref<Engine::InputField> password1InputField;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::RegistrationWindow); }

    // The base initialisation, then the buttons and fields are wired, once.
    void Initialize() override;
    // Runs the operation with the typed texts; the window cannot be used while it runs.
    void Do(AccountOperation operation);

protected:
    Engine::InputField* PasswordField() const override { return password1InputField.Get(); }
    Engine::Button* ActionButton() const override { return registrationButton.Get(); }

private:
    void OpenLogin();
    void OnRegistered();
    void OnRefused(const std::exception_ptr& failure);
};

}  // namespace Boltwick::Login::UI::Windows
