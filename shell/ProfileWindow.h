#pragma once
// The profile window (screen ProfileWindow, 25), a popup of the menu: level, experience and daily
// revenue, the editable display name, and the way to logout, login and registration.
//
// Renaming: ending the edit with a new, non-empty name disables the field and sends
// UpdateUsernameEvent; UsernameUpdatedEvent gives the field back with the current name, and a
// refusal's reasons stay under the field for 3 s of real time (a second refusal restarts them).
// The window hears those events only while shown.
//
// The kept state (LocalStorage) is reset when the account changes: at once on logout, and for
// login or registration only when the backend accepted the new account (the windows run it as
// their success action), so an abandoned login window leaves the save alone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "framework/events/IListen.h"
#include "shell/DataNickname.h"
#include "shell/ProfileEvents.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Profile::UI::Windows {

class ProfileWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return true; }

    std::int32_t Level = 0;
    float MinExperience = 0;
    float CurrentExperience = 0;
    float MaxExperience = 0;
};

class ProfileWindow : public Halcyra::UI::Window<ProfileWindowSettings>,
                      public Halcyra::IListen<Events::UsernameUpdatedEvent>,
                      public Halcyra::IListen<Events::UpdateUsernameExceptionEvent> {
public:
    using Base = Halcyra::UI::Window<ProfileWindowSettings>;
    using Base::Show;
    // How long a refusal's reasons stay, in real seconds.
    static constexpr float HintSeconds = 3.0f;
    // The revenue until the profile record arrives (and for good when it does not).
    static constexpr const char* NoRevenue = "--";

    ProfileWindow() = default;
    ProfileWindow(const ProfileWindow&) = default;

    // Editor-set; a missing one is skipped.
    Engine::Ref<Engine::Text> hintText;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> logoutButton;
    Engine::Ref<Engine::Button> registerButton;
    Engine::Ref<Engine::Button> loginButton;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::InputField> usernameInputField;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> expText;
    Engine::Ref<Engine::Image> expImage;
    Engine::Ref<Engine::Text> minExpText;
    Engine::Ref<Engine::Text> maxExpText;
    Engine::Ref<Engine::Text> revenuePerDayText;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::ProfileWindow); }
    bool IsPopup() const override { return true; }

    // The base initialisation, then the buttons and the name field are wired, once.
    void Initialize() override;
    void Show(std::shared_ptr<ProfileWindowSettings> newSettings, bool animate) override;
    void Hide(bool animate) override;
    void OnDestroy() override;

    void handleCallback(Events::UsernameUpdatedEvent arguments) override;
    void handleCallback(Events::UpdateUsernameExceptionEvent arguments) override;

    // The bar's fill: current / target, empty when the target is not above 0.
    static float ExperienceFill(float current, float target);
    // The kept state of the signed-in account goes back to empty.
    static void ResetKeptState();

private:
    void OnClose();
    void OnLogout();
    void OnRegister();
    void OnLogin();
    void OnNameEdited(const std::string& text);
    void DisableAccountWidgets();
    void Listen(bool on);
    Engine::Task<void> ShowRevenue();
    Engine::Task<void> HideHintLater(Engine::CancellationToken token);

    // Empty text when the scene has no DataNickname.
    std::string NicknameValue() const;

    std::weak_ptr<DataNickname> dataNickname;
    std::optional<Engine::CancellationTokenSource> cancellationTokenSource;
    bool listening = false;
};

}  // namespace Boltwick::Profile::UI::Windows
