/*
 * Lets the player change graphics quality, controls, music and sound, each taking effect at the
 * click. Initialize wires the buttons and restores the audio switches; Show restores quality and
 * controls at each opening. Restoring runs the same methods as a click, so the markers and the
 * values behind them change together. Quality goes to the engine, the audio flags to GameSettings,
 * and the controls type out as a global event.
 */
#include "shell/SettingsWindow.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/render/Quality.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/events/EventsExtensions.h"
#include "shell/MenuState.h"

namespace Boltwick::Profile::UI::Windows {

using Game::ControllsType;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Settings::GameSettings;

namespace {

void SetActive(Engine::SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void OnClick(Engine::Button* button, std::function<void()> action) {
    if (button != nullptr) button->OnClick().AddListener(std::move(action));
}

}  // namespace

// Listeners are added, not replaced, so a second call would make each click act twice.
void SettingsWindow::Initialize() {
    Base::Initialize();
    OnClick(mingfxButton.Get(), [this] { SetMin(); });
    OnClick(midgfxButton.Get(), [this] { SetMid(); });
    OnClick(maxgfxButton.Get(), [this] { SetMax(); });
    OnClick(touchButton.Get(), [this] { ChooseControls(touchSelector.Get(), ControllsType::Touch); });
    OnClick(gyroButton.Get(), [this] { ChooseControls(gyroSelector.Get(), ControllsType::Gyro); });
    OnClick(steeringButton.Get(),
            [this] { ChooseControls(steeringSelector.Get(), ControllsType::SteeringWheel); });
    OnClick(restore_defaults.Get(), [this] { SetMin(); });
    OnClick(music_credits.Get(), [] {
        const std::string url = Engine::Application::Setting(MusicCreditsSetting);
        if (url.empty()) {
            Engine::Log::Warning("[SettingsWindow] no music credits address is set");
            return;
        }
        Engine::Application::OpenURL(url);
    });
    OnClick(MusicOnButton.Get(), [this] { TurnMusicOn(); });
    OnClick(MusicOffButton.Get(), [this] { TurnMusicOff(); });
    OnClick(SoundOnButton.Get(), [this] { TurnSoundOn(); });
    OnClick(SoundOffButton.Get(), [this] { TurnSoundOff(); });
    OnClick(closeButton.Get(), [this] { OnClose(); });

    // The stored flag picks the method, which writes the same value back; what matters here is
    // that the On and Off markers end up opposite, however the editor left them.
    if (GameSettings::MusicEnabled().Value())
        TurnMusicOn();
    else
        TurnMusicOff();
    if (GameSettings::SoundEnabled().Value())
        TurnSoundOn();
    else
        TurnSoundOff();
}

void SettingsWindow::Show(std::shared_ptr<SettingsWindowSettings> newSettings, bool animate) {
    Base::Show(newSettings, animate);
    // Max survives reopening although it asks for 3: the engine settles on 2, and the next Show
    // reads 2 and picks Max again.
    switch (Engine::QualitySettings::GetQualityLevel()) {
        case 2: SetMax(); break;
        case 1: SetMid(); break;
        default: SetMin(); break;
    }
    // Touch stands when there is no Core or it holds no DataControllsType.
    ControllsType type = ControllsType::Touch;
    if (Core::Instance() != nullptr)
        if (auto* data = Core::Get<Game::DataControllsType>()) type = data->Value;
    Engine::Button* button = type == ControllsType::SteeringWheel ? steeringButton.Get()
                             : type == ControllsType::Gyro        ? gyroButton.Get()
                                                                  : touchButton.Get();
    // Runs the listener added in Initialize, which therefore has to come first. If the button is
    // not set, neither the selector nor the event follows.
    if (button != nullptr) button->OnClick().Invoke();
}

// All three markers are cleared before the chosen one is lit, so no earlier choice stays lit
// beside it. A null marker still changes the level, with none shown.
void SettingsWindow::SetQuality(Engine::SceneObject* marker, int level) {
    SetActive(Mingfx.Get(), false);
    SetActive(Midgfx.Get(), false);
    SetActive(Maxgfx.Get(), false);
    SetActive(marker, true);
    Engine::QualitySettings::SetQualityLevel(level, true);
}

void SettingsWindow::SetMin() { SetQuality(Mingfx.Get(), 0); }
void SettingsWindow::SetMid() { SetQuality(Midgfx.Get(), 1); }
void SettingsWindow::SetMax() { SetQuality(Maxgfx.Get(), 3); }

// Works like SetQuality for the three selectors, but the choice is only announced: the window
// stores no type itself and reads it back from DataControllsType at the next opening. The event
// goes out even if the type has not changed.
void SettingsWindow::ChooseControls(Engine::SceneObject* selector, ControllsType type) {
    SetActive(touchSelector.Get(), false);
    SetActive(gyroSelector.Get(), false);
    SetActive(steeringSelector.Get(), false);
    SetActive(selector, true);
    EventsExtensions::SendGlobalEvent(this, Game::SetControllsTypeEvent{type});
}

void SettingsWindow::TurnMusicOn() {
    SetActive(MusicOn.Get(), true);
    SetActive(MusicOff.Get(), false);
    GameSettings::MusicEnabled().SetValue(true);
}

void SettingsWindow::TurnMusicOff() {
    SetActive(MusicOn.Get(), false);
    SetActive(MusicOff.Get(), true);
    GameSettings::MusicEnabled().SetValue(false);
}

void SettingsWindow::TurnSoundOn() {
    SetActive(SoundOn.Get(), true);
    SetActive(SoundOff.Get(), false);
    GameSettings::SoundEnabled().SetValue(true);
}

void SettingsWindow::TurnSoundOff() {
    SetActive(SoundOn.Get(), false);
    SetActive(SoundOff.Get(), true);
    GameSettings::SoundEnabled().SetValue(false);
}

// Sends the menu back to the state it was in before, or to Garage when there is no Core or no
// DataMenuState.
void SettingsWindow::OnClose() {
    Close();
    Menu::MenuStates state = Menu::MenuStates::Garage;
    if (Core::Instance() != nullptr)
        if (auto* data = Core::Get<Menu::DataMenuState>()) state = data->PreviousState;
    EventsExtensions::SendGlobalEvent(this, Menu::SetMenuStateEvent{state});
}

}  // namespace Boltwick::Profile::UI::Windows
