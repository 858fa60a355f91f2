#pragma once
// The two track players, plain objects a scene starter registers in the Core, which wakes them
// and ticks them every frame. AudioClipsPlayer plays its list once in order and reports the end;
// MusicPlayer plays its list endlessly in random order at the music settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/reactive/Disposable.h"
#include "framework/audio/IAudioPlayer.h"
#include "framework/core/LifeCycle.h"

namespace Halcyra::Audio {

class AudioClipsPlayer : public IAudioPlayer, public IAwake, public ITick {
public:
    AudioClipsPlayer() = default;
    AudioClipsPlayer(const AudioClipsPlayer&) = delete;
    AudioClipsPlayer& operator=(const AudioClipsPlayer&) = delete;

    Engine::Signal<>& OnStopPlaying() override { return _onStopPlaying; }
    // Replaces the list; selects its first track (without starting it) when it has one.
    void LoadTracks(const TrackList& tracks) override;
    // Plays the current track; without one stops and raises OnStopPlaying.
    void Play() override;
    // Plays the clip from its start and makes it the current track; a missing clip: nothing.
    void Play(Engine::AudioClip* clip) override;
    // Selects GetNextTrack and plays it; nothing with a missing or empty list.
    void PlayNext() override;
    void Pause() override;
    // Stops and clears the source's clip.
    void Stop() override;
    // 0 to 1; kept for a source made later.
    void SetVolume(float volume) override;
    // Makes the scene object SourceName() with a non-looping source at the kept volume.
    void OnAwake() override;
    // Counts scaled time while playing and moves on once the track's length has run.
    void Tick() override;

    // The loaded list; empty until LoadTracks.
    TrackList Tracks;
    bool IsPlaying() const { return _isPlaying; }
    Engine::AudioClip* CurrentTrack() const { return _currentTrack.Get(); }
    Engine::AudioSource* Source() const { return _audioSource.Get(); }

protected:
    virtual std::string SourceName() const { return "AudioSource"; }
    // The element after the first occurrence of currentTrack, without wrapping; the first element
    // when it is not in the list.
    virtual Engine::AudioClip* GetNextTrack(Engine::AudioClip* currentTrack);

private:
    void SetTrack(Engine::AudioClip* clip);

    Engine::Signal<> _onStopPlaying;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<Engine::AudioClip> _currentTrack;
    float _volume = 0.0f;
    float _playTime = 0.0f;
    bool _isPlaying = false;
};

class MusicPlayer final : public AudioClipsPlayer {
public:
    MusicPlayer() : _sourceName("MusicSource") {}
    // Ends its subscriptions to the settings, should it go before the starter's scene object.
    ~MusicPlayer() override;

    // The base wake, then follows the music volume and switch for as long as the running
    // starter's scene object lives.
    void OnAwake() override;
    // With music off the volume goes to 0 first; the track still starts.
    void Play() override;
    void Play(Engine::AudioClip* clip) override;

protected:
    std::string SourceName() const override { return _sourceName; }
    // A random other track; the only track when the list holds one.
    Engine::AudioClip* GetNextTrack(Engine::AudioClip* currentTrack) override;

private:
    void ApplyMusicVolume();

    const std::string _sourceName;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Halcyra::Audio
