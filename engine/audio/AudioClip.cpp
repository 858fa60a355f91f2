/*
 * Makes clips and keeps their length finite and never negative, as the constructor and later
 * changes both go through SetLength.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace Engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) : Object(std::move(name)) { SetLength(lengthSeconds); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

void AudioClip::SetLength(float seconds) { length_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

}  // namespace Engine
