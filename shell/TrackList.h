#pragma once
// A track list as a plain value, for lists kept outside the asset registry.
#include <string>

#include "shell/ITrackList.h"

namespace Boltwick::Audio {

class TrackList : public ITrackList {
public:
    const std::string& Name() const override { return name; }
    const Halcyra::Audio::TrackList& Tracks() const override { return tracks; }

    std::string name;
    Halcyra::Audio::TrackList tracks;
};

}  // namespace Boltwick::Audio
