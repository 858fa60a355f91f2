#pragma once
// The scene's background music; MusicSystem shuffles it when it wakes.
#include "framework/audio/IAudioPlayer.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Audio {

class DataAudioTracks : public ::Components::DataComponent<DataAudioTracks> {
public:
    Halcyra::Audio::TrackList Tracks;
};

}  // namespace Boltwick::Audio
