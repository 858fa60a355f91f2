#pragma once
// Hands these shot videos over to video editing.
#include <memory>
#include <vector>

#include "career/model/GameVideo.h"

namespace Boltwick::ContentMaking {

struct GameVideosReadyForEditingEvent {
    std::vector<std::shared_ptr<IGameVideo>> Values;
};

}  // namespace Boltwick::ContentMaking
