#pragma once
// Plays one clip with a playback clock; there is no sound card. The clock runs on unscaled time
// when the player loop advances audio (after the animators, particles and agents). Main thread
// only.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioSource();
    // A copy has the same settings and clip and is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* Clip() const { return clip_.get(); }
    // Null clears. A different clip stops playback and returns the time to 0. Keeps the clip alive.
    void SetClip(AudioClip* clip);
    void SetClip(const std::shared_ptr<AudioClip>& clip) { SetClip(clip.get()); }

    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // When set (the default), the source plays its clip each time it is enabled.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from 0, also when it was playing or paused. On a disabled source or one whose
    // object is inactive it does nothing and logs a warning; without a clip it does nothing.
    void Play();
    // Keeps the playback time; Play restarts from 0, UnPause goes on from it.
    void Pause();
    void UnPause();
    // Stops and returns the time to 0.
    void Stop();
    // False once a non-looping clip reached its length, after Pause and Stop.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float PlaybackTime() const { return time_; }
    // Clamped to the clip's length; ignored without a clip.
    void SetPlaybackTime(float seconds);

    // Advances the clock by dt seconds; the player loop calls it with the unscaled delta.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

}  // namespace Engine
