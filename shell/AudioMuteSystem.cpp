/*
 * Switches the player's sound and music settings off for an advert and restores them from copies
 * kept in DataAudio. IsMuted tells whether those copies are valid, so Mute and Unmute both test it
 * first and act only on a real change.
 */
#include "shell/AudioMuteSystem.h"

#include "engine/base/Log.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Audio {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Settings::GameSettings;

void AudioMuteSystem::OnAwake() {
    auto* data = Core::Get<DataAudio>();
    _dataAudio = data != nullptr ? data->weak_from_this().lock() : nullptr;
    if (!_dataAudio) Engine::Log::Warning("[AudioMuteSystem] the scene has no DataAudio: adverts will not mute");
}

void AudioMuteSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AudioMuteEvent>(this);
}

void AudioMuteSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AudioMuteEvent>(this);
}

void AudioMuteSystem::Dispose() {
    // Restoring comes before the base class disposes the system, since no later unmute event would
    // be handled.
    Unmute();
    SystemBase::Dispose();
}

void AudioMuteSystem::handleCallback(AudioMuteEvent arguments) {
    if (arguments.Value)
        Mute();
    else
        Unmute();
}

void AudioMuteSystem::Mute() {
    if (!_dataAudio || _dataAudio->IsMuted) return;
    _dataAudio->IsMuted = true;
    // Both values are copied before either switch is turned off. With sound on and music off, true
    // and false are remembered, and Unmute brings back exactly that pair instead of turning both
    // on.
    _dataAudio->PreviousSoundEnabled = GameSettings::SoundEnabled().Value();
    _dataAudio->PreviousMusicEnabled = GameSettings::MusicEnabled().Value();
    GameSettings::SoundEnabled().SetValue(false);
    GameSettings::MusicEnabled().SetValue(false);
}

void AudioMuteSystem::Unmute() {
    if (!_dataAudio || !_dataAudio->IsMuted) return;
    _dataAudio->IsMuted = false;
    GameSettings::SoundEnabled().SetValue(_dataAudio->PreviousSoundEnabled);
    GameSettings::MusicEnabled().SetValue(_dataAudio->PreviousMusicEnabled);
}

}  // namespace Boltwick::Audio
