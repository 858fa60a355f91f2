#pragma once
// The faces of the track catalogue that the shell names: a track and a pack of tracks. The race
// mode is the wire enumeration itself, so ghost and leaderboard records share it.
#include <string>

#include "backend/datamodel/Enums.h"

namespace Boltwick {

using Mode = Backend::DataModel::Mode;

}  // namespace Boltwick

namespace Boltwick::Game {

class ITrack {
public:
    virtual ~ITrack() = default;
    // A localization key: the track's title and its identifier.
    virtual const std::string& Name() const = 0;
    virtual ::Boltwick::Mode RaceMode() const = 0;
};

class ITracksPack {
public:
    virtual ~ITracksPack() = default;
};

}  // namespace Boltwick::Game
