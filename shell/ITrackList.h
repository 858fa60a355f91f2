#pragma once
// A named list of music tracks: the editor asset (ScriptableTrackList) or its plain form (TrackList).
#include <string>

#include "framework/audio/IAudioPlayer.h"

namespace Boltwick::Audio {

class ITrackList {
public:
    virtual ~ITrackList() = default;
    virtual const std::string& Name() const = 0;
    virtual const Halcyra::Audio::TrackList& Tracks() const = 0;
};

}  // namespace Boltwick::Audio
