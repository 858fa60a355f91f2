/*
 * Finds a video by id with a linear scan over the caller's list or, without one, over the
 * catalogue in the current Core.
 */
#include "career/model/GameVideoExtensions.h"

#include "career/model/DataContentMaking.h"
#include "framework/core/Core.h"

namespace Boltwick::ContentMaking {

std::shared_ptr<IGameVideo> GameVideoExtensions::GetGameVideoWithThisId(std::int32_t id, const Videos* list) {
    if (list == nullptr) {
        const auto* data = Halcyra::Core::Get<DataContentMaking>();
        if (data == nullptr || !data->All) return nullptr;
        list = &*data->All;
    }
    // Null entries are stepped over and do not end the search.
    for (const auto& video : *list)
        if (video != nullptr && video->Id() == id) return video;
    return nullptr;
}

}  // namespace Boltwick::ContentMaking
