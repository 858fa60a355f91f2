#pragma once
// Lookups over the scene's tuning state. A car instance id of 65000 (Garage::MissingId) stands
// for the car on show (DataCar.InstanceId). Main thread, like the Core they read.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tuning/model/DataTuning.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::Tuning::Extensions {

class TuningExtensions {
public:
    using Parts = std::vector<std::shared_ptr<ITuning>>;
    using Installed = External::CustomDictionary<std::int32_t, DataTuning::CarParts>;

    // Each part mounted on that car, once per part object, in mounting order; empty when the car
    // has none. From the given dictionary or else DataTuning.Installed of the current Core;
    // nullopt without either.
    static std::optional<Parts> GetInstalledParts(std::int32_t carInstanceId,
                                                  const Installed* installed = nullptr);
    // The summed Price of the parts, empty elements skipped (capped at the int range).
    static std::int32_t GetTuningPartsCost(const Parts& parts);
};

}  // namespace Boltwick::Tuning::Extensions
