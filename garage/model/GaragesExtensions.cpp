/*
 * Finds garages by id, tests for free places and turns a garage's place counts into card rows. The
 * first two work on data handed in by the caller or, failing that, on the component registered in
 * the Core, and treat a missing component as nothing found or no place free. The rows are built
 * from the given garage alone.
 */
#include "garage/model/GaragesExtensions.h"

#include <string>

#include "framework/core/Core.h"
#include "framework/core/Localizator.h"

namespace Boltwick::Garage::Extensions {

namespace {

const DataGarageSlots* Slots(const DataGarageSlots* cached) {
    return cached != nullptr ? cached : Halcyra::Core::Get<DataGarageSlots>();
}

::UI::CustomPropertySettings Row(const char* key, std::int32_t value) {
    return {Framework::Localization::Localizator::Localize(key), std::to_string(value)};
}

}  // namespace

std::shared_ptr<IGarage> GaragesExtensions::GetGarageWithId(std::uint16_t id, const Garages* garages) {
    if (garages == nullptr) {
        const DataGarages* data = Halcyra::Core::Get<DataGarages>();
        if (data == nullptr || !data->Values) return nullptr;
        // Points into the component's own list without copying it. Only a null argument leads
        // here; an empty list is searched as it is.
        garages = &*data->Values;
    }
    for (const auto& garage : *garages)
        if (garage != nullptr && garage->Id() == id) return garage;
    return nullptr;
}

std::shared_ptr<IGarage> GaragesExtensions::GetGarageWithId(GarageId id, const Garages* garages) {
    // The cast picks the 16-bit overload and so avoids endless self-calls.
    return GetGarageWithId(static_cast<std::uint16_t>(id), garages);
}

bool GaragesExtensions::IsHaveFreeCarSlots(const void*, const DataGarageSlots* cached) {
    const DataGarageSlots* slots = Slots(cached);
    // A count of 0 or below means no free place.
    return slots != nullptr && slots->FreeCarSlots > 0;
}

bool GaragesExtensions::IsHaveFreeEmployerSlots(const void*, const DataGarageSlots* cached) {
    const DataGarageSlots* slots = Slots(cached);
    return slots != nullptr && slots->FreeEmployerSlots > 0;
}

bool GaragesExtensions::IsHaveFreeEquipmentSlots(const void*, const DataGarageSlots* cached) {
    const DataGarageSlots* slots = Slots(cached);
    return slots != nullptr && slots->FreeEquipmentSlots > 0;
}

std::optional<std::vector<::UI::CustomPropertySettings>> GaragesExtensions::GetProperties(
    const IGarage* garage) {
    // No garage gives no value at all, which a caller can tell apart from a list of rows.
    if (garage == nullptr) return std::nullopt;
    return std::vector<::UI::CustomPropertySettings>{
        Row("car_slots_count", garage->CarSlotsCount()),
        Row("employers_slots_count", garage->EmployersSlotsCount()),
        Row("equipment_slots_count", garage->EquipmentSlotsCount()),
    };
}

}  // namespace Boltwick::Garage::Extensions
