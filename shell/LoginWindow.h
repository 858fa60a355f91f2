#pragma once
// The login window (screen LoginWindow, 17): signs in to an account by e-mail and password. The
// profile window opens it with a close action; the registration window opens it without one.
// A successful login replaces the stored account and reloads the login scene, which opens the
// menu under it; a refusal shows the backend's messages and leaves the signed-in account alone.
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

class LoginWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }

    // Nothing reads it.
    bool ShowCloseButton = false;
    // Run by the close button; may be empty (the button then does nothing).
    std::function<void()> CloseAction;
    // Run once the backend accepted the account, before the login scene reloads; may be empty.
    // Passed on to the registration window when this one opens it.
    std::function<void()> SuccessAction;
    std::string email;
    std::string password;
};

class LoginWindow : public AccountWindow<LoginWindowSettings> {
public:
    LoginWindow() = default;
    LoginWindow(const LoginWindow&) = default;

    // Editor-set.
    Engine::Ref<Engine::InputField> passwordInputField;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::LoginWindow); }

    // The base initialisation, then the buttons and fields are wired, once.
    void Initialize() override;
    // Signs in with the typed e-mail and password. The account stays signed in until the backend
    // has accepted them: a refusal leaves it as it was.
    void ReLogin();
    // Runs the operation with the typed texts; the window cannot be used while it runs.
    void Do(AccountOperation operation);

protected:
    Engine::InputField* PasswordField() const override { return passwordInputField.Get(); }
    Engine::Button* ActionButton() const override { return loginButton.Get(); }

private:
    void OpenRegistration();
    void OnLoggedIn();
    void OnRefused(const std::exception_ptr& failure);
};

}  // namespace Boltwick::Login::UI::Windows
