#pragma once
// The channel's content-making state in a scene's Core, as far as other subsystems read it: the
// video catalogue, the videos in shooting and editing, the shot videos waiting, and the rewards of
// the last publication. The content-making systems fill it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "career/model/GameVideo.h"
#include "engine/base/DateTime.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::ContentMaking {

// One running timed stage of one video.
class TimeData {
public:
    // Server clock, when the stage started or was resumed.
    Engine::DateTime Date;
    // Seconds to reach, and seconds done.
    float TargetTime = 0;
    float ElapsedTime = 0;
};

class DataContentMaking final : public Components::DataComponent<DataContentMaking> {
public:
    static constexpr int kStageCapacity = 10;

    using Videos = std::vector<std::shared_ptr<IGameVideo>>;
    using Stage = External::CustomDictionary<std::shared_ptr<IGameVideo>, std::shared_ptr<TimeData>>;

    // The catalogue in catalogue order; none until a wrapper or the backend sets it.
    std::optional<Videos> All;
    Stage InShooting{kStageCapacity};
    // Shot videos not yet handed over for editing.
    Videos ShootedVideosPull;
    Stage InEditing{kStageCapacity};
    // Paid for the last published video.
    std::int32_t MoneyReward = 0;
    std::int32_t SubscribersReward = 0;
};

}  // namespace Boltwick::ContentMaking
