#pragma once
// The channel's global events about game videos that other subsystems hear.
#include <memory>

#include "career/model/GameVideo.h"

namespace Boltwick::ContentMaking {

// A video has been shot; also sent, when the save is loaded, for shoots that ended while the game
// was closed.
struct GameVideoShootingDoneEvent {
    std::shared_ptr<IGameVideo> Value;
};

}  // namespace Boltwick::ContentMaking
