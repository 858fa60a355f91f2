#pragma once
// The tuning processes running on the chosen car. The race start and the garage window read it.
#include <memory>
#include <vector>

#include "framework/entities/DataComponent.h"

namespace Boltwick::Tuning {

// The save's record of a running process (shell/TuningData.h); readers of the list include it.
struct DelayItemProcess;

class DataCurrentCarTuningProcesses final : public Components::DataComponent<DataCurrentCarTuningProcesses> {
public:
    // None until the tuning systems set it; empty while nothing runs.
    std::shared_ptr<std::vector<DelayItemProcess>> CurrentTunings;
};

}  // namespace Boltwick::Tuning
