#pragma once
// The race replay in a race scene's Core: the recorded runs of the other players that the race
// replays, as the ghost transfer delivered them (each with its unpacked trajectory text).
#include <vector>

#include "backend/datamodel/Ghost.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

class DataRaceReplay final : public Components::DataComponent<DataRaceReplay> {
public:
    // Filled by the replay's trajectory receiver; empty until the ghosts arrive.
    std::vector<Backend::DataModel::Ghost> GhostDatas;
};

}  // namespace Boltwick::Game
