#pragma once
// Lookups over the garage catalogue, the free-place tests and the rows of a garage's card. Main
// thread, like the Core they read.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "garage/model/GarageData.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IGarage.h"
#include "ui_framework/widgets/ItemWidgets.h"

namespace Boltwick::Garage::Extensions {

class GaragesExtensions {
public:
    using Garages = std::vector<std::shared_ptr<IGarage>>;

    // The first garage whose Id is id, in garages or, when null, in DataGarages.Values of the
    // current Core; null when there is none.
    static std::shared_ptr<IGarage> GetGarageWithId(std::uint16_t id, const Garages* garages = nullptr);
    static std::shared_ptr<IGarage> GetGarageWithId(GarageId id, const Garages* garages = nullptr);

    // Whether the given slots, or else the registered DataGarageSlots, have a free place of the
    // kind; false without slots. The sender is not read.
    static bool IsHaveFreeCarSlots(const void* sender, const DataGarageSlots* cached = nullptr);
    static bool IsHaveFreeEmployerSlots(const void* sender, const DataGarageSlots* cached = nullptr);
    static bool IsHaveFreeEquipmentSlots(const void* sender, const DataGarageSlots* cached = nullptr);

    // The rows of the garage's card, each a localized title and a decimal value: car places,
    // employee places, equipment places. None for a null garage.
    static std::optional<std::vector<::UI::CustomPropertySettings>> GetProperties(const IGarage* garage);
};

}  // namespace Boltwick::Garage::Extensions
