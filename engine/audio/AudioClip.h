#pragma once
// A sound asset. Headless a clip is only its name and length; its instance id identifies it
// (the framework counts playing sounds by it).
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class AudioClip : public Object {
public:
    // A negative or non-finite length is taken as 0.
    AudioClip(std::string name, float lengthSeconds);
    // A new clip owned by the caller; register it with Assets to find it by name.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);

    float Length() const { return length_; }
    void SetLength(float seconds);

private:
    float length_ = 0;
};

}  // namespace Engine
