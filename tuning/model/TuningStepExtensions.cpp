/*
 * Scans linearly from containers to their steps to each step's parts and stops at the first hit,
 * so the catalogue's order decides between several steps offering one item.
 */
#include "tuning/model/TuningStepExtensions.h"

#include <algorithm>

namespace Boltwick::Tuning::Extensions {

std::shared_ptr<ITuningStep> TuningStepExtensions::GetParentTuningStep(const std::shared_ptr<ITuning>& tuning,
                                                                       const Containers* containers) {
    if (tuning == nullptr || containers == nullptr) return nullptr;
    const TuningType type = tuning->Type();
    for (const auto& container : *containers) {
        if (container == nullptr || container->Type() != type) continue;
        for (const auto& step : container->Steps()) {
            if (step == nullptr) continue;
            const auto& parts = step->Tuning();
            // shared_ptr equality compares addresses, so another item built with the same id does
            // not match.
            if (std::find(parts.begin(), parts.end(), tuning) != parts.end()) return step;
        }
    }
    return nullptr;
}

}  // namespace Boltwick::Tuning::Extensions
