#pragma once
// Lookups over the game-video catalogue. Main thread, like the Core they read.
#include <cstdint>
#include <memory>
#include <vector>

#include "career/model/GameVideo.h"

namespace Boltwick::ContentMaking {

class GameVideoExtensions {
public:
    using Videos = std::vector<std::shared_ptr<IGameVideo>>;

    // The first video of the list (by default DataContentMaking.All of the current Core) whose Id
    // is id; null when none matches, or without a list (no Core, no DataContentMaking, no All).
    static std::shared_ptr<IGameVideo> GetGameVideoWithThisId(std::int32_t id, const Videos* list = nullptr);
};

}  // namespace Boltwick::ContentMaking
