/*
 * Builds a new garage object whose properties come from a catalogue garage and whose four
 * equipment levels come from the owned equipment, worked out once at the time of the call.
 */
#include "garage/GarageCopy.h"

#include <vector>

#include "garage/model/GarageEquipmentExtensions.h"

namespace Boltwick::Garage {

std::shared_ptr<Garage> MakeGarageCopy(const IGarage& source, const DataGarageEquipment* equipment) {
    using Extensions::GarageEquipmentExtensions;
    // The owned items only: the map's places past its count are empty.
    GarageEquipmentExtensions::Equipments owned;
    if (equipment != nullptr) {
        const auto& values = equipment->Owned.Values();
        // With 2 items held, the range covers places 0 and 1 and nothing behind them.
        owned.assign(values.begin(), values.begin() + equipment->Owned.Count());
    }
    const auto* items = equipment != nullptr ? &owned : nullptr;
    // The lambda holds a pointer to a local list, so it must not outlive this call.
    auto level = [items](GarageEquipmentType type) {
        return GarageEquipmentExtensions::GetEquipmentLevel(items, type);
    };
    // The arguments go by position, so the three counts and four levels must keep the
    // constructor's order.
    auto copy = std::make_shared<Garage>(
        static_cast<std::uint16_t>(source.Id()), source.Name(), source.Description(), source.Price(),
        source.PremiumPrice(), source.IsNotBuyable(), source.IsOpenByDefault(), source.IsOwned(),
        source.SceneId(), source.EquipmentSlotsCount(), source.EmployersSlotsCount(), source.CarSlotsCount(),
        level(GarageEquipmentType::Lifters), level(GarageEquipmentType::Workbrencehs),
        level(GarageEquipmentType::Computers), level(GarageEquipmentType::Cameras));
    return copy;
}

}  // namespace Boltwick::Garage
