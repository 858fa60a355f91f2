#pragma once
// What the mute system remembers while the game's audio is silenced for an advert.
#include "framework/entities/DataComponent.h"

namespace Boltwick::Audio {

class DataAudio : public ::Components::DataComponent<DataAudio> {
public:
    bool IsMuted = false;
    // The player's own switches from before the mute, put back by the unmute.
    bool PreviousSoundEnabled = false;
    bool PreviousMusicEnabled = false;
};

}  // namespace Boltwick::Audio
