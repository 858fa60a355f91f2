/*
 * Keeps the music and sound settings in step with the stored preferences. OnAwake first fills the
 * settings from storage, then subscribes one writer to each, so later changes are stored under the
 * same key that Load reads. The manager holds no state of its own: the callbacks capture nothing
 * and call static methods.
 */
#include "framework/audio/AudioSettingsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Preferences.h"
#include "framework/core/GameSettings.h"
#include "framework/core/Starter.h"

namespace Halcyra::Managers {

using Settings::GameSettings;

void AudioSettingsManager::OnAwake() {
    // Must come before the subscriptions, whose first calls would otherwise write the settings'
    // current values over the stored ones.
    Load();
    Starters::Starter* starter = Starters::Starter::Instance();
    Engine::Object* owner = starter != nullptr ? starter->gameObject() : nullptr;
    GameSettings::SoundEnabled().Subscribe([](const bool& value) { OnSoundEnabledChanged(value); }).AddTo(owner);
    GameSettings::SoundVolume().Subscribe([](const float& value) { OnSoundVolumeChanged(value); }).AddTo(owner);
    GameSettings::MusicEnabled().Subscribe([](const bool& value) { OnMusicEnabledChanged(value); }).AddTo(owner);
    GameSettings::MusicVolume().Subscribe([](const float& value) { OnMusicVolumeChanged(value); }).AddTo(owner);
}

void AudioSettingsManager::Load() {
    // Any stored flag other than 1 reads as off.
    GameSettings::SoundEnabled().SetValue(Engine::Preferences::GetInt(SoundEnabledKey, 1) == 1);
    // A missing key reads as 1, so on. A stored 2 reads as off, and the subscription's first call
    // then stores it as 0.
    GameSettings::MusicEnabled().SetValue(Engine::Preferences::GetInt(MusicEnabledKey, 1) == 1);
    GameSettings::SoundVolume().SetValue(Engine::Preferences::GetFloat(SoundVolumeKey, 0.5f));
    GameSettings::MusicVolume().SetValue(Engine::Preferences::GetFloat(MusicVolumeKey, 0.5f));
}

void AudioSettingsManager::OnSoundEnabledChanged(bool value) { Engine::Preferences::SetInt(SoundEnabledKey, value ? 1 : 0); }
void AudioSettingsManager::OnSoundVolumeChanged(float value) { Engine::Preferences::SetFloat(SoundVolumeKey, value); }
void AudioSettingsManager::OnMusicEnabledChanged(bool value) { Engine::Preferences::SetInt(MusicEnabledKey, value ? 1 : 0); }
void AudioSettingsManager::OnMusicVolumeChanged(float value) { Engine::Preferences::SetFloat(MusicVolumeKey, value); }

}  // namespace Halcyra::Managers
