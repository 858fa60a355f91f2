#pragma once
// Which catalogue step offers a tuning item. Main thread, like the Core it reads.
#include <memory>
#include <vector>

#include "tuning/model/ITuning.h"
#include "tuning/model/ITuningStep.h"

namespace Boltwick::Tuning::Extensions {

class TuningStepExtensions {
public:
    using Containers = std::vector<std::shared_ptr<ITuningContainer>>;

    // The first step whose parts hold the item (the same object), searched in the containers of
    // the item's tuning type in order; null when none holds it, for a null item, or when no
    // containers are given: the scene's tuning data keeps no containers yet, so a caller without
    // them gets null (and there is none either without a Core).
    static std::shared_ptr<ITuningStep> GetParentTuningStep(const std::shared_ptr<ITuning>& tuning,
                                                            const Containers* containers = nullptr);
};

}  // namespace Boltwick::Tuning::Extensions
