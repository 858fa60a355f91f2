/*
 * Plays a list of clips through one audio source, timing each track by its own count instead of
 * asking the source. Tick adds frame time until the track's length has run; PlayNext then selects
 * a track through the virtual GetNextTrack and calls Play, which starts it or, with none selected,
 * stops and raises the signal. MusicPlayer replaces the choice and ties the volume to the
 * settings. Until OnAwake makes the source, calls change only the kept state.
 */
#include "framework/audio/AudioClipsPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/core/GameSettings.h"
#include "framework/core/Starter.h"

namespace Halcyra::Audio {

using Extensions::CollectionsExtensions;
using Settings::GameSettings;

void AudioClipsPlayer::OnAwake() {
    Engine::Ref<Engine::SceneObject> holder = Engine::SceneObject::Create(SourceName());
    _audioSource = holder->AddComponent<Engine::AudioSource>();
    _audioSource->SetLoop(false);
    _audioSource->SetVolume(_volume);
}

void AudioClipsPlayer::Tick() {
    if (!_isPlaying) return;
    _playTime += Engine::Time::DeltaTime();
    Engine::AudioClip* track = _currentTrack.Get();
    // With length 2.0 and 0.5 per tick, the fourth tick moves on. A missing track counts as length
    // 0.
    if (_playTime >= (track != nullptr ? track->Length() : 0.0f)) PlayNext();
}

void AudioClipsPlayer::SetVolume(float volume) {
    _volume = volume;
    if (auto* source = _audioSource.Get()) source->SetVolume(_volume);
}

void AudioClipsPlayer::SetTrack(Engine::AudioClip* clip) {
    _playTime = 0.0f;
    _currentTrack = clip;
    if (auto* source = _audioSource.Get()) source->SetClip(clip);
}

void AudioClipsPlayer::LoadTracks(const TrackList& tracks) {
    Tracks = tracks;
    if (!Tracks.empty()) SetTrack(Tracks.front().Get());
}

void AudioClipsPlayer::Play() {
    if (Engine::AudioClip* track = _currentTrack.Get()) {
        Play(track);
        return;
    }
    Stop();
    if (_onStopPlaying.Count() > 0) _onStopPlaying.Raise();
}

void AudioClipsPlayer::Play(Engine::AudioClip* clip) {
    if (!Engine::IsAlive(clip)) return;
    _isPlaying = true;
    SetTrack(clip);
    if (auto* source = _audioSource.Get()) source->Play();
}

void AudioClipsPlayer::PlayNext() {
    if (Tracks.empty()) return;
    // In the base player, B follows A in [A, B]; after B comes null, so Play() ends the run. Null
    // is never found in the list, so another PlayNext begins again at A.
    SetTrack(GetNextTrack(_currentTrack.Get()));
    Play();
}

void AudioClipsPlayer::Pause() {
    _isPlaying = false;
    if (auto* source = _audioSource.Get()) source->Pause();
}

void AudioClipsPlayer::Stop() {
    // The current track stays selected, so a later Play() can start it again.
    _isPlaying = false;
    if (auto* source = _audioSource.Get()) {
        source->SetClip(static_cast<Engine::AudioClip*>(nullptr));
        source->Stop();
    }
}

Engine::AudioClip* AudioClipsPlayer::GetNextTrack(Engine::AudioClip* currentTrack) {
    return CollectionsExtensions::GetNextElement(Tracks, Engine::Ref<Engine::AudioClip>(currentTrack), false).Get();
}

void MusicPlayer::ApplyMusicVolume() {
    // The setting itself stays untouched: 0.8 gives 0 while music is off and 0.8 again once it is
    // on.
    SetVolume(GameSettings::MusicEnabled().Value() ? GameSettings::MusicVolume().Value() : 0.0f);
}

MusicPlayer::~MusicPlayer() {
    // The callbacks hold a plain this, so they must not outlive the player.
    for (const Engine::Subscription& subscription : _subscriptions) subscription.Dispose();
}

void MusicPlayer::OnAwake() {
    AudioClipsPlayer::OnAwake();
    Starters::Starter* starter = Starters::Starter::Instance();
    Engine::Object* owner = starter != nullptr ? starter->gameObject() : nullptr;
    // Each first call applies the volume at once.
    _subscriptions.push_back(
        GameSettings::MusicVolume().Subscribe([this](const float&) { ApplyMusicVolume(); }).AddTo(owner));
    _subscriptions.push_back(
        GameSettings::MusicEnabled().Subscribe([this](const bool&) { ApplyMusicVolume(); }).AddTo(owner));
}

void MusicPlayer::Play() {
    if (!GameSettings::MusicEnabled().Value()) ApplyMusicVolume();
    AudioClipsPlayer::Play();
}

void MusicPlayer::Play(Engine::AudioClip* clip) {
    if (!GameSettings::MusicEnabled().Value()) ApplyMusicVolume();
    AudioClipsPlayer::Play(clip);
}

// With A current in [A, B, C], drawing B or C returns it; drawing A leads to a second draw between
// B and C.
Engine::AudioClip* MusicPlayer::GetNextTrack(Engine::AudioClip* currentTrack) {
    // The bounded pick: a list whose tracks all equal the current one gives that track back.
    return CollectionsExtensions::GetRandomElement(Tracks, Engine::Ref<Engine::AudioClip>(currentTrack)).Get();
}

}  // namespace Halcyra::Audio
