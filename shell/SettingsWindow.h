#pragma once
// The settings window (screen SettingsWindow, 31), a popup of the menu: graphics quality (three
// presets), driving controls, music and sound.
//
// Every opening re-applies the preset that matches the engine's quality level (2 Max, 1 Mid,
// anything else Min) and presses the button of the current controls type, which sends it again.
// Max asks the engine for level 3, which it takes as its last preset (2). Restore defaults sets
// only the quality, to Min.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "racing/model/ControllsType.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Profile::UI::Windows {

class SettingsWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return true; }
};

class SettingsWindow : public Halcyra::UI::Window<SettingsWindowSettings> {
public:
    using Base = Halcyra::UI::Window<SettingsWindowSettings>;
    using Base::Show;
    static constexpr const char* MusicCreditsSetting = "music_credits_url";

    SettingsWindow() = default;
    SettingsWindow(const SettingsWindow&) = default;

    // Editor-set; a missing one is skipped.
    Engine::Ref<Engine::SceneObject> Mingfx;
    Engine::Ref<Engine::SceneObject> Midgfx;
    Engine::Ref<Engine::SceneObject> Maxgfx;
    Engine::Ref<Engine::Button> mingfxButton;
    Engine::Ref<Engine::Button> midgfxButton;
    Engine::Ref<Engine::Button> maxgfxButton;
    Engine::Ref<Engine::SceneObject> touchSelector;
    Engine::Ref<Engine::SceneObject> gyroSelector;
    Engine::Ref<Engine::SceneObject> steeringSelector;
    Engine::Ref<Engine::Button> touchButton;
    Engine::Ref<Engine::Button> gyroButton;
    Engine::Ref<Engine::Button> steeringButton;
    Engine::Ref<Engine::Button> restore_defaults;
    Engine::Ref<Engine::Button> music_credits;
    Engine::Ref<Engine::SceneObject> MusicOn;
    Engine::Ref<Engine::SceneObject> MusicOff;
    Engine::Ref<Engine::SceneObject> SoundOn;
    Engine::Ref<Engine::SceneObject> SoundOff;
    Engine::Ref<Engine::Button> MusicOnButton;
    Engine::Ref<Engine::Button> MusicOffButton;
    Engine::Ref<Engine::Button> SoundOnButton;
    Engine::Ref<Engine::Button> SoundOffButton;
    Engine::Ref<Engine::Button> closeButton;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::SettingsWindow); }
    bool IsPopup() const override { return true; }

    // The base initialisation, the buttons wired, then the music and sound switches loaded.
    void Initialize() override;
    void Show(std::shared_ptr<SettingsWindowSettings> newSettings, bool animate) override;

    void SetMin();
    void SetMid();
    void SetMax();
    void TurnMusicOn();
    void TurnMusicOff();
    void TurnSoundOn();
    void TurnSoundOff();

private:
    void SetQuality(Engine::SceneObject* marker, int level);
    void ChooseControls(Engine::SceneObject* selector, Game::ControllsType type);
    void OnClose();
};

}  // namespace Boltwick::Profile::UI::Windows
