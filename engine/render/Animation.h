#pragma once
// Animation clips (assets shared by every animator and animation that uses them) and the simple
// animation component that plays one clip over its length.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

// At `time` seconds into the clip, the function of this name is called on the components of the
// animator's object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

// A clip: length, loop flag and events.
class AnimationClip : public Object {
public:
    AnimationClip(std::string name, float lengthSeconds, bool loop = false);
    // Clips must be owned by a shared_ptr for controllers and animations to hold them.
    static std::shared_ptr<AnimationClip> Create(std::string name, float lengthSeconds, bool loop = false);

    float Length() const { return length_; }
    // A negative or non-finite length is taken as 0.
    void SetLength(float seconds);
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }

    // In time order (equal times keep the order they were added in).
    const std::vector<AnimationEvent>& Events() const { return events_; }
    // The event stays on the clip for the process and reaches every animator that plays it,
    // including those already playing.
    void AddEvent(AnimationEvent event);
    void SetEvents(std::vector<AnimationEvent> events);

private:
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
};

// Plays its clip from the start; playing until the clip's length has passed on scaled time
// (a looping clip plays until stopped). The player loop advances it with the animators.
class Animation : public Component {
public:
    Animation();
    // A copy has the source's clip and settings and is not playing.
    Animation(const Animation& other);
    ~Animation() override;

    AnimationClip* Clip() const { return clip_.get(); }
    // Keeps the clip alive; a clip not owned by a shared_ptr is refused with an error line.
    void SetClip(AnimationClip* clip);
    // When set (the default), the clip plays each time the component is enabled.
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // Restarts the clip from 0. False without a clip.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float PlaybackTime() const { return time_; }

    // Advances by dt seconds; the player loop calls it with the scaled delta.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace Engine
