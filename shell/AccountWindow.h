#pragma once
// What the login and registration windows share: their widgets, the close button that runs the
// settings' close action, the fields filled from the settings, the action button's rule, the
// error state and the display of a refused request.
//
// Each subclass answers its password field and its action button, wires its own buttons in
// Initialize after WireCommon, and runs its request through RunRequest. A request's continuation
// after the window was destroyed (its scene ended) does nothing.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Login::UI::Windows {

// The account operation a window runs: Auth::Login or Auth::Registration.
using AccountOperation = std::function<Engine::Task<void>(std::string email, std::string password)>;

namespace Detail {

// The parts that need no template: pages, tints, the messages of a refusal.
class AccountWindowParts {
public:
    static void OpenPasswordResetPage();
    static void OpenPrivacyPage();
    static void Tint(Engine::InputField* field, Engine::Color color);
    // The hint shows the messages joined by one space.
    static void ShowHint(Engine::Text* hint, const std::vector<std::string>& messages);
    // For a failure that is no refusal, or a refusal whose body is no message record: a line in
    // the log and a general text in the hint, so the player sees the request ended.
    static void ShowUnreadableFailure(Engine::Text* hint, const char* window,
                                      const std::exception_ptr& failure);
    // True when the failure is a refusal whose body read (which throws when the body is not its
    // record) accepts; otherwise the failure is shown as unreadable and the answer is false.
    static bool ReadRefusal(const std::exception_ptr& failure, Engine::Text* hint, const char* window,
                            const std::function<void(const std::string& body)>& read);
};

}  // namespace Detail

template <class TSettings>
class AccountWindow : public Halcyra::UI::Window<TSettings> {
public:
    using Base = Halcyra::UI::Window<TSettings>;
    using Base::Show;

    AccountWindow() = default;
    AccountWindow(const AccountWindow&) = default;

    // Editor-set.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::InputField> emailInputField;
    Engine::Ref<Engine::Text> hint;
    Engine::Color errorColor{0.86f, 0.22f, 0.18f, 1.0f};
    Engine::Ref<Engine::Button> loginButton;
    Engine::Ref<Engine::Button> registrationButton;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> passwordRestoreButton;

    // The base show, then the close button runs these settings' close action. Shown without
    // settings, the close button does nothing (there is no action to read).
    void Show(std::shared_ptr<TSettings> newSettings, bool animate) override {
        Base::Show(newSettings, animate);
        Engine::Button* button = closeButton.Get();
        if (button == nullptr) return;
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([newSettings] {
            if (newSettings && newSettings->CloseAction) newSettings->CloseAction();
        });
    }

    // The base setup, then the fields show the settings' e-mail and password.
    void Setup(std::shared_ptr<TSettings> newSettings) override {
        Base::Setup(newSettings);
        if (auto* field = emailInputField.Get()) field->SetText(newSettings->email);
        if (auto* field = PasswordField()) field->SetText(newSettings->password);
        UpdateInteractable({});
    }

    // The action button may be pressed exactly when both fields hold text.
    void UpdateInteractable(const std::string&) {
        Engine::Button* action = ActionButton();
        if (action == nullptr) return;
        action->SetInteractable(!Email().empty() && !Password().empty());
    }

    // Both fields lose their tint and the hint goes.
    void ClearErrorState(const std::string&) {
        Detail::AccountWindowParts::Tint(emailInputField.Get(), Engine::Color::White());
        Detail::AccountWindowParts::Tint(PasswordField(), Engine::Color::White());
        if (auto* text = hint.Get()) text->gameObject()->SetActive(false);
    }

protected:
    virtual Engine::InputField* PasswordField() const = 0;
    virtual Engine::Button* ActionButton() const = 0;

    // The pages, the fields' change and select handlers and the hint's colour, once.
    void WireCommon() {
        if (auto* button = passwordRestoreButton.Get())
            button->OnClick().AddListener([] { Detail::AccountWindowParts::OpenPasswordResetPage(); });
        if (auto* button = privacyButton.Get())
            button->OnClick().AddListener([] { Detail::AccountWindowParts::OpenPrivacyPage(); });
        for (Engine::InputField* field : {emailInputField.Get(), PasswordField()}) {
            if (field == nullptr) continue;
            field->OnValueChanged().AddListener([this](std::string text) { UpdateInteractable(text); });
            field->OnSelectEvent().AddListener([this](std::string text) { ClearErrorState(text); });
        }
        if (auto* text = hint.Get()) text->SetColor(errorColor);
        UpdateInteractable({});
    }

    std::string Email() const {
        auto* field = emailInputField.Get();
        return field ? field->GetText() : std::string();
    }
    std::string Password() const {
        auto* field = PasswordField();
        return field ? field->GetText() : std::string();
    }

    void SetCanvasInteractable(bool value) {
        if (auto* group = canvasGroup.Get()) group->SetInteractable(value);
    }
    void SetButtonsInteractable(bool value) {
        for (auto* button : {loginButton.Get(), registrationButton.Get()})
            if (button != nullptr) button->SetInteractable(value);
    }

    // Collects a refusal's messages: the e-mail's first (tinting the e-mail field), then the
    // others (tinting the password field when tintOthers), shows them and lets the window be used
    // again.
    void ShowMessages(const std::vector<std::string>& emailMessages,
                      const std::vector<std::string>& otherMessages, bool tintOthers) {
        std::vector<std::string> messages;
        if (!emailMessages.empty()) {
            Detail::AccountWindowParts::Tint(emailInputField.Get(), errorColor);
            messages.insert(messages.end(), emailMessages.begin(), emailMessages.end());
        }
        if (!otherMessages.empty()) {
            if (tintOthers) Detail::AccountWindowParts::Tint(PasswordField(), errorColor);
            messages.insert(messages.end(), otherMessages.begin(), otherMessages.end());
        }
        Detail::AccountWindowParts::ShowHint(hint.Get(), messages);
        SetCanvasInteractable(true);
    }

    // Reads a refusal with read; anything else ends the request here, with a general hint and the
    // window usable again.
    bool ReadRefusal(const std::exception_ptr& failure, const char* window,
                     const std::function<void(const std::string& body)>& read) {
        if (Detail::AccountWindowParts::ReadRefusal(failure, hint.Get(), window, read)) return true;
        SetCanvasInteractable(true);
        return false;
    }

    // Runs the operation with the fields' texts; then onSuccess or onFailure, unless the window
    // is gone by then. Failures never leave the task.
    Engine::Task<void> RunRequest(AccountOperation operation, std::function<void()> onSuccess,
                                  std::function<void(std::exception_ptr)> onFailure) {
        Engine::Ref<Engine::Component> self(this);
        std::exception_ptr failure;
        try {
            auto request = operation(Email(), Password());
            co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure)
            onFailure(failure);
        else
            onSuccess();
    }
};

}  // namespace Boltwick::Login::UI::Windows
