#pragma once
// The scene's tuning state, as far as the garage reads it: the parts mounted on each owned car,
// and the paint colour and drive type the tuning data holds for the car on show. The rest of the
// tuning state joins it with the tuning systems.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"
#include "garage/model/GarageIds.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::Tuning {

class DataTuning final : public Components::DataComponent<DataTuning> {
public:
    static constexpr int kInstalledCapacity = 35;
    // A car's own dictionary starts with this room.
    static constexpr int kCarPartsCapacity = 10;

    using CarParts = External::CustomDictionary<std::int32_t, std::shared_ptr<ITuning>>;

    // Per car instance id, the mounted parts by part instance id.
    External::CustomDictionary<std::int32_t, CarParts> Installed{kInstalledCapacity};
    // The colour shown on the chosen car.
    Engine::Color Color{0, 0, 0, 0};
    // The drive type of the car being shown.
    Garage::DriveType DriveType = Garage::DriveType::None;
};

}  // namespace Boltwick::Tuning
