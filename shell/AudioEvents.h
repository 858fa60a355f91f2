#pragma once
// The audio glue's global events.
#include "framework/audio/IAudioPlayer.h"

namespace Boltwick::Audio {

// True silences sound and music (an advert is up); false puts the player's settings back.
struct AudioMuteEvent {
    bool Value = false;
};

// Replaces the music with these tracks and moves on to the next of them.
struct PlayTracksEvent {
    Halcyra::Audio::TrackList Tracks;
};

struct StopMusicEvent {};

}  // namespace Boltwick::Audio
