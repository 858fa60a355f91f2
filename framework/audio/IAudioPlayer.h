#pragma once
// A player of a list of audio clips on an audio source of its own.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Signal.h"

namespace Halcyra::Audio {

using TrackList = std::vector<Engine::Ref<Engine::AudioClip>>;

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    // Raised when Play() finds no current track.
    virtual Engine::Signal<>& OnStopPlaying() = 0;
    virtual void LoadTracks(const TrackList& tracks) = 0;
    virtual void Play() = 0;
    virtual void Play(Engine::AudioClip* track) = 0;
    virtual void PlayNext() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
};

}  // namespace Halcyra::Audio
